#pragma once
// The description of a vehicle, independent of any scene: its blocks, its
// wheels, the links between block connection points and the wheels mounted
// on blocks, and its one persistent form, the vehicle text:
//
//   blocks=0_1,1_2,2_-7;wheels=0_1;block_joints=0_2_1_0,1_1_2_0;wheel_joints=1_0_0;
//
// Sections end with ';', items are separated by ',' and fields by '_'. Every
// field is a decimal integer; a '-' directly before a block's type marks the
// block as flipped (it is a flag, not a sign).
//
// The description does not validate itself: ids may repeat, types may lie
// outside their enumerations and joints may name absent blocks. The vehicle
// assembly is where such data fails.

#include <string>
#include <string_view>
#include <vector>

#include "game/Core/VehicleTree/VehicleTreeBlockData.hpp"
#include "game/Core/VehicleTree/VehicleTreeBlocksJointData.hpp"
#include "game/Core/VehicleTree/VehicleTreeWheelData.hpp"
#include "game/Core/VehicleTree/VehicleTreeWheelJointData.hpp"

namespace Tavelic::Haulstead::Core::VehicleTree {

class VehicleTreeData {
public:
    /// Four empty lists.
    VehicleTreeData() = default;
    /// Takes the four lists over as they are (moved, not copied).
    VehicleTreeData(std::vector<VehicleTreeBlockData> blocks, std::vector<VehicleTreeWheelData> wheels,
                    std::vector<VehicleTreeBlocksJointData> blockJoints,
                    std::vector<VehicleTreeWheelJointData> wheelJoints);

    // List order is meaningful: the writer keeps it and the reader restores it.
    std::vector<VehicleTreeBlockData>& blocks() { return _blocks; }
    const std::vector<VehicleTreeBlockData>& blocks() const { return _blocks; }
    std::vector<VehicleTreeWheelData>& wheels() { return _wheels; }
    const std::vector<VehicleTreeWheelData>& wheels() const { return _wheels; }
    std::vector<VehicleTreeBlocksJointData>& blockJoints() { return _blockJoints; }
    const std::vector<VehicleTreeBlocksJointData>& blockJoints() const { return _blockJoints; }
    std::vector<VehicleTreeWheelJointData>& wheelJoints() { return _wheelJoints; }
    const std::vector<VehicleTreeWheelJointData>& wheelJoints() const { return _wheelJoints; }

    /// The vehicle text of the four lists. The block section is always
    /// written (an empty one as "blocks=;"), the others only when they hold
    /// records. Never fails.
    std::string Serialize() const;

    /// Parses vehicle text and appends its records to the lists; it never
    /// clears them. An empty text (also an absent stored value, passed as
    /// empty) adds nothing. Unknown sections are skipped; sections may come
    /// in any order and more than once.
    ///
    /// Throws FormatError for a field that is not a decimal integer,
    /// OverflowError for one outside the 32-bit range and IndexOutOfRangeError
    /// for an item with too few fields. Records appended before the failing
    /// item stay. Touches nothing but this object, so it is safe to feed any
    /// bytes.
    void Deserialize(std::string_view data);

private:
    std::vector<VehicleTreeBlockData> _blocks;
    std::vector<VehicleTreeWheelData> _wheels;
    std::vector<VehicleTreeBlocksJointData> _blockJoints;
    std::vector<VehicleTreeWheelJointData> _wheelJoints;
};

}  // namespace Tavelic::Haulstead::Core::VehicleTree
