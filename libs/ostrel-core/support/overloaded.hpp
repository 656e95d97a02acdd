#pragma once
// One visitor out of several lambdas, for std::visit over the model's unions:
//     std::visit(Overloaded{[](const A&) {...}, [](const B&) {...}}, value);

namespace ostrel::core {

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
// Spelled out for clang before 17, which does not deduce aggregate template arguments.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace ostrel::core
