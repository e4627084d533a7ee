#pragma once
// Per-class field tables: what of a class is read from asset files, copied
// when a live object is cloned, and written by the JSON utility.
//
// A class lists its fields in a public static member:
//
//     class Wheel : public engine::Behaviour {
//     public:
//         static void DescribeFields(engine::FieldTable<Wheel>& fields) {
//             fields.Add("_radius", &Wheel::_radius).Add("_hub", &Wheel::_hub);
//         }
//     private:
//         float _radius = 0.5f;
//         engine::Handle<engine::Transform> _hub;
//     };
//
// A derived class puts its base's fields first with
// `Base::DescribeFields(fields.Base<Base>())`. Values are read and written
// by FieldCodec<F> (FieldCodec.hpp lists the types). Missing members keep
// the constructor's value; unknown members are errors.

#include "engine/assets/FieldCodec.hpp"
#include "engine/assets/FieldList.hpp"
#include "engine/assets/SceneEventCodec.hpp"
