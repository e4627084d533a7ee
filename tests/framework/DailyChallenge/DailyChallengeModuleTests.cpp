/*
 * Checks how a challenge module lays out months and days between a start and an end date, and how
 * progress set on a day travels outward. A test builds a module over an in-memory provider or the
 * half-done mock, sets progress on single days and compares the state and the events that follow.
 * One SetProgress call reaches the day's own change event first, then the provider write, then the
 * module's day report and last its month report. A shared journal of strings pins that order. A
 * month's completion depends on its available days alone, so days outside the challenge window can
 * neither hold it back nor bring it about.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/DailyChallenge/DailyChallengeModule.hpp"
#include "framework/DailyChallenge/ProgressProviders/MockDailyChallengeProgressProvider.hpp"

namespace Tavelic::DailyChallenge {
namespace {

using Time::DateTime;

// Remembers every write and answers what was stored (0 for a new date).
class RecordingProvider : public IDailyChallengeProgressProvider {
public:
    std::map<DateTime, float> stored;
    // Optional and owned by the test. The test declares its journal before the provider and the
    // module, so the vector outlives both.
    std::vector<std::string>* journal = nullptr;
    float GetProgressForDate(DateTime date) override {
        auto it = stored.find(date);
        return it == stored.end() ? initial : it->second;
    }
    void SetProgressForDate(DateTime date, float progress) override {
        stored[date] = progress;
        if (journal) journal->push_back("write " + std::to_string(date.Day()));
    }
    // Answer for dates without a stored entry. Setting it to 1 before the module is built makes
    // the days start out as done.
    float initial = 0.0f;
};

// `month` is a zero-based position in the module's list, while `day` is the one-based day of the
// month: day 3 is element 2. Both lookups use at(), so a wrong number throws instead of reading
// past the end. Day 0 turns into a huge index and throws as well.
Day& DayOf(const DailyChallengeModule& module, std::size_t month, int day) {
    return *module.months().at(month)->days().at(static_cast<std::size_t>(day - 1));
}

TEST(DailyChallengeModuleTest, LaysOutWholeMonthsAndMarksTheChallengeDaysAvailable) {
    struct MonthShape {
        // Both bounds are inclusive. Days are counted from 1, so the pair 0, 0 matches none of
        // them.
        int year, month, length, firstAvailable, lastAvailable;  // 0, 0: none available
    };
    struct Case {
        const char* name;
        DateTime start, end;
        std::vector<MonthShape> months;
    };
    // The time of day must not matter: a start at 23:59 on January 20 still opens the 20th, and an
    // end at 00:01 on March 10 still includes the 10th. An end in an earlier month or year leaves
    // just the start month, available from the start day to the month's last day. An end earlier
    // within the same month leaves the month laid out with no available day.
    const Case cases[] = {
        {"three months of a leap year",
         DateTime(2024, 1, 20, 23, 59),
         DateTime(2024, 3, 10, 0, 1),
         {{2024, 1, 31, 20, 31}, {2024, 2, 29, 1, 29}, {2024, 3, 31, 1, 10}}},
        {"one month", DateTime(2023, 6, 5), DateTime(2023, 6, 7), {{2023, 6, 30, 5, 7}}},
        {"across the new year",
         DateTime(2023, 11, 15),
         DateTime(2024, 2, 2),
         {{2023, 11, 30, 15, 30}, {2023, 12, 31, 1, 31}, {2024, 1, 31, 1, 31}, {2024, 2, 29, 1, 2}}},
        {"not a leap year", DateTime(2023, 2, 1), DateTime(2023, 2, 28), {{2023, 2, 28, 1, 28}}},
        {"end in an earlier month", DateTime(2024, 5, 20), DateTime(2024, 3, 1), {{2024, 5, 31, 20, 31}}},
        {"end in an earlier year", DateTime(2024, 5, 20), DateTime(2023, 8, 1), {{2024, 5, 31, 20, 31}}},
        {"end earlier in the same month", DateTime(2024, 5, 20), DateTime(2024, 5, 10), {{2024, 5, 31, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DailyChallengeModule module(c.start, c.end, std::make_shared<RecordingProvider>());
        // Has to be fatal, since the loop below indexes the module's months by the expected count.
        // The check on the number of days guards the inner loop in the same way.
        ASSERT_EQ(module.months().size(), c.months.size());
        for (std::size_t m = 0; m < c.months.size(); ++m) {
            const MonthShape& shape = c.months[m];
            const Month& month = *module.months()[m];
            EXPECT_EQ(month.year(), shape.year);
            EXPECT_EQ(month.index(), shape.month);
            ASSERT_EQ(month.days().size(), static_cast<std::size_t>(shape.length));
            for (int d = 1; d <= shape.length; ++d) {
                const Day& day = *month.days()[static_cast<std::size_t>(d - 1)];
                EXPECT_EQ(day.date(), DateTime(shape.year, shape.month, d));
                EXPECT_EQ(day.isAvailable(), shape.firstAvailable <= d && d <= shape.lastAvailable)
                    << shape.year << "-" << shape.month << "-" << d;
            }
        }
    }
}

TEST(DailyChallengeModuleTest, ProgressIsClampedStoredAndCompletesADayOnlyWhenItReachesOne) {
    auto provider = std::make_shared<RecordingProvider>();
    DailyChallengeModule module(DateTime(2024, 6, 1), DateTime(2024, 6, 30), provider);
    Day& day = DayOf(module, 0, 3);
    std::vector<float> changes;
    int completions = 0, anyCompletions = 0;
    day.progressChanged().Subscribe([&](Day& d, float p) {
        // Compares addresses: the handler must be given the module's own day object, not a copy of
        // it.
        EXPECT_EQ(&d, &day);
        changes.push_back(p);
    });
    day.completed().Subscribe([&](Day&) { ++completions; });
    module.anyDayCompleted().Subscribe([&](Day& d) {
        EXPECT_EQ(&d, &day);
        ++anyCompletions;
    });

    // Seven calls give seven change reports, even where the clamped value stays the same, as with
    // 1.5 followed by 1.0. Values below 0 and NaN become 0, values above 1 become 1. Completion is
    // reported on the step from below 1 to 1, which happens at 1.5 and again at 2.0, hence two
    // reports.
    day.SetProgress(-2.0f);
    day.SetProgress(0.25f);
    day.SetProgress(1.5f);
    EXPECT_TRUE(day.isCompleted());
    // The provider receives the clamped value, 1 and not 1.5.
    EXPECT_EQ(provider->stored.at(DateTime(2024, 6, 3)), 1.0f);
    day.SetProgress(1.0f);  // already complete: no second report
    day.SetProgress(0.5f);
    day.SetProgress(std::numeric_limits<float>::quiet_NaN());
    day.SetProgress(2.0f);  // completed again after falling back
    EXPECT_EQ(changes, (std::vector<float>{0.0f, 0.25f, 1.0f, 1.0f, 0.5f, 0.0f, 1.0f}));
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(anyCompletions, 2);
}

TEST(DailyChallengeModuleTest, AMonthCompletesOnceWhenItsLastAvailableDayDoes) {
    std::vector<std::string> journal;
    auto provider = std::make_shared<RecordingProvider>();
    provider->journal = &journal;
    DailyChallengeModule module(DateTime(2024, 6, 5), DateTime(2024, 6, 7), provider);
    Month& month = *module.months()[0];
    // Subscribed on day 7 alone, which is why the later journals hold no "changed" entry for days
    // 6 and 20.
    DayOf(module, 0, 7).progressChanged().Subscribe([&](Day&, float p) {
        journal.push_back("changed " + std::to_string(p));
    });
    module.anyDayCompleted().Subscribe([&](Day& d) { journal.push_back("day " + std::to_string(d.date().Day())); });
    int monthCompletions = 0;
    month.completed().Subscribe([&](Month&) { ++monthCompletions; });
    module.anyMonthCompleted().Subscribe([&](Month& m) {
        EXPECT_EQ(&m, &month);
        journal.push_back("month " + std::to_string(m.index()));
    });

    DayOf(module, 0, 5).SetProgress(1);
    DayOf(module, 0, 6).SetProgress(1);
    EXPECT_FALSE(month.isCompleted());
    // Drops the writes and day reports of days 5 and 6, so the next comparison covers a single
    // SetProgress call.
    journal.clear();
    // The days outside 5 to 7 were never touched, yet the month is complete.
    DayOf(module, 0, 7).SetProgress(1);
    EXPECT_TRUE(month.isCompleted());
    // The value is written before completion is announced, so a handler of the day or month event
    // already finds it in the provider. std::to_string prints a float with six decimals, hence
    // "1.000000".
    EXPECT_EQ(journal, (std::vector<std::string>{"changed 1.000000", "write 7", "day 7", "month 6"}));
    EXPECT_EQ(monthCompletions, 1);

    journal.clear();
    DayOf(module, 0, 7).SetProgress(1);   // no change of completion
    DayOf(module, 0, 20).SetProgress(1);  // an unavailable day completes on its own only
    EXPECT_EQ(journal, (std::vector<std::string>{"changed 1.000000", "write 7", "write 20", "day 20"}));

    journal.clear();
    // Falling to 0.9 reopens the month as well as the day. Reaching 1 again reports both once
    // more, which brings the month count to 2.
    DayOf(module, 0, 6).SetProgress(0.9f);
    EXPECT_FALSE(month.isCompleted());
    DayOf(module, 0, 6).SetProgress(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"write 6", "write 6", "day 6", "month 6"}));
    EXPECT_EQ(monthCompletions, 2);
}

TEST(DailyChallengeModuleTest, MonthsWithoutChallengeDaysOrAlreadyDoneReportNothing) {
    // No available day: nothing to complete.
    DailyChallengeModule empty(DateTime(2024, 5, 20), DateTime(2024, 5, 10), std::make_shared<RecordingProvider>());
    int monthCompletions = 0;
    empty.anyMonthCompleted().Subscribe([&](Month&) { ++monthCompletions; });
    // Completes the 31 days of May one by one. With no available day among them the month must
    // stay incomplete, so an empty set of challenge days does not count as done.
    for (const auto& day : empty.months()[0]->days()) day->SetProgress(1);
    EXPECT_FALSE(empty.months()[0]->isCompleted());

    // Progress stored earlier counts from the start, without a report.
    auto done = std::make_shared<RecordingProvider>();
    done->initial = 1.0f;
    DailyChallengeModule finished(DateTime(2024, 2, 1), DateTime(2024, 2, 29), done);
    finished.anyMonthCompleted().Subscribe([&](Month&) { ++monthCompletions; });
    int dayCompletions = 0;
    finished.anyDayCompleted().Subscribe([&](Day&) { ++dayCompletions; });
    EXPECT_TRUE(finished.months()[0]->isCompleted());
    // The day already stands at 1, so this is no step up to completion and neither the day nor the
    // month may be reported.
    DayOf(finished, 0, 10).SetProgress(1);
    EXPECT_EQ(dayCompletions, 0);
    // The counter is shared by both modules above, so zero covers the empty month and the finished
    // one.
    EXPECT_EQ(monthCompletions, 0);
}

TEST(DailyChallengeModuleTest, MockProviderStartsEveryDayHalfDone) {
    DailyChallengeModule module(DateTime(2024, 1, 20), DateTime(2024, 3, 10),
                                std::make_shared<ProgressProviders::MockDailyChallengeProgressProvider>());
    for (const auto& month : module.months()) {
        EXPECT_FALSE(month->isCompleted());
        for (const auto& day : month->days()) {
            EXPECT_EQ(day->progress(), 0.5f);
            EXPECT_FALSE(day->isCompleted());
        }
    }
    // A null provider is refused on construction, before any day could ask it for progress.
    EXPECT_THROW(DailyChallengeModule(DateTime(2024, 1, 1), DateTime(2024, 1, 2), nullptr), std::invalid_argument);
}

}  // namespace
}  // namespace Tavelic::DailyChallenge
