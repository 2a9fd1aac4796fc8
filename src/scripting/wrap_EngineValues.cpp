// The engine's value types as scripts see them: Vector2, Vector3, Vector4
// (glm vectors), Quaternion (glm::quat), Color, Bounds and Rect. Each lives
// inside its own userdata (Lua owns it); engine getters returning a glm
// vector push one of these, and setters take them. Components are read and
// written without going through the property tables (`v.x`), the usual
// operators are metamethods, and the constants (`Vector3.zero`) are static
// properties that give a new value on every read, so a script can never
// change a shared constant.
//
// Values are userdata, so `local b = a` shares one value: `a:Clone()` copies.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "scripting/Bounds.h"
#include "scripting/Color.h"
#include "engine/core/EulerAngles.h"
#include "scripting/Rect.h"
#include "scripting/WrapSupport.h"
#include "scripting/Wraps.h"
#include "scripting/lua/ClassBuilder.h"

namespace gs {

namespace {

using lua::ClassBuilder;

// Binds seven small math types to Lua so that scripts can build, read and combine them.
// RegisterEngineValues runs the Bind functions in turn, and one template, BindVector, covers the
// three vector sizes. A Bind function first describes its class through ClassBuilder, then adds
// equality and, where the type has them, arithmetic metamethods, lettered component access and
// static constants. The lambdas keep no shared state: those taking a non-const reference change
// the script's value in place, the others return a new one. Normalized underlies the rotation
// helpers, turning a vector too short to have a direction into an exact zero they can test for.
template <glm::length_t N>
using Vec = glm::vec<N, float, glm::defaultp>;

// Used as a length, not a squared length: VecEqual squares it before comparing, while Normalized
// compares it with the length itself.
constexpr float kEpsilon = 1e-5f;

template <glm::length_t N>
float& VecAt(Vec<N>& v, int i) {
    return v[i];
}
// Picks members by name instead of using q[i], because glm's storage order for quaternions depends
// on a build option. The index order has to match the letters "xyzw" given to
// InstallFastComponents; an index outside 0 to 2 lands on w.
float& QuatAt(glm::quat& q, int i) {
    switch (i) {
        case 0: return q.x;
        case 1: return q.y;
        case 2: return q.z;
        default: return q.w;
    }
}
float& ColorAt(Color& c, int i) { return c[i]; }

// Lua's == must never raise: values of another kind are simply unequal.
template <class T, bool (*Equal)(const T&, const T&)>
int EqualValues(lua_State* L) {
    // ToPointer's result is tested for null before Equal runs, so a mismatch ends as false and the
    // typed comparison sees two real values.
    auto* a = static_cast<T*>(lua::detail::ToPointer(L, 1, lua::TypeOf<T>()));
    auto* b = static_cast<T*>(lua::detail::ToPointer(L, 2, lua::TypeOf<T>()));
    lua_pushboolean(L, a && b && Equal(*a, *b));
    return 1;
}
template <class T, bool (*Equal)(const T&, const T&)>
void SetEquality(lua_State* L) {
    // The parentheses around the function are needed: lua_pushcfunction is a macro, and without
    // them the comma between the template arguments would split its argument in two.
    lua_pushcfunction(L, (&EqualValues<T, Equal>));
    wrap::SetMetamethod(L, lua::TypeOf<T>(), "__eq");
}

// Equal means closer than 1e-5, compared squared to avoid a root. A gap of 0.000005 on one axis
// gives 2.5e-11, below 1e-10, so the vectors are equal; a gap of 0.00002 gives 4e-10 and they are
// not. The relation is not transitive, so don't use it for grouping or ordering.
template <glm::length_t N>
bool VecEqual(const Vec<N>& a, const Vec<N>& b) {
    Vec<N> d = a - b;
    return glm::dot(d, d) < kEpsilon * kEpsilon;
}
// Reads the dot product as a cosine, which holds for unit quaternions. The sign counts: q and -q
// give -1 and compare unequal although they turn a vector the same way, unlike in the static Angle
// below, which drops the sign.
bool QuatEqual(const glm::quat& a, const glm::quat& b) { return glm::dot(a, b) > 1.0f - 1e-6f; }
// Color, Bounds and Rect defer to their own operator==, so kEpsilon has no part in their equality.
// These thin wrappers give SetEquality a plain function to take as its template argument.
bool ColorEqual(const Color& a, const Color& b) { return a == b; }
bool BoundsEqual(const Bounds& a, const Bounds& b) { return a == b; }
bool RectEqual(const Rect& a, const Rect& b) { return a == b; }

// At a length of 1e-5 or less the result is exactly zero, which avoids dividing by a tiny number.
// LookRotation and AngleAxis compare against that exact zero to detect a missing direction.
template <glm::length_t N>
Vec<N> Normalized(const Vec<N>& v) {
    float m = glm::length(v);
    return m > kEpsilon ? v / m : Vec<N>(0.0f);
}

template <glm::length_t N>
std::string VecToString(const Vec<N>& v) {
    std::string out = "(";
    char buf[32];
    for (glm::length_t i = 0; i < N; ++i) {
        // From the second component on, the format brings its own separator, so (1, 2.5) prints as
        // "(1.00, 2.50)". The buffer holds one component at a time, and snprintf cuts text that
        // does not fit.
        std::snprintf(buf, sizeof buf, i ? ", %.2f" : "%.2f", static_cast<double>(v[i]));
        out += buf;
    }
    return out + ")";
}

// Degrees between two vectors (0 when either is zero).
template <glm::length_t N>
float Angle(const Vec<N>& a, const Vec<N>& b) {
    // One root of the product of squared lengths equals the product of both lengths.
    float d = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (d < 1e-15f) return 0.0f;
    // Rounding can push the ratio just past 1, where acos gives NaN, hence the clamp. For (1, 0)
    // and (1, 1) the ratio is 1 / 1.414 = 0.707, which is 45 degrees.
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / d, -1.0f, 1.0f)));
}

template <glm::length_t N>
void BindVector(lua_State* L, const char* name, const char* names) {
    using V = Vec<N>;
    ClassBuilder<V> b(L, name);
    // The branches must be if constexpr: glm::cross and the constructors taking N numbers compile
    // only for their own size. The shorter factories fill the missing components with 0.
    if constexpr (N == 2) {
        b.Factory([] { return V(0.0f); }, [](float x, float y) { return V(x, y); });
        b.Method("Set", [](V& v, float x, float y) { v = V(x, y); });
    } else if constexpr (N == 3) {
        b.Factory([] { return V(0.0f); }, [](float x, float y) { return V(x, y, 0.0f); },
                  [](float x, float y, float z) { return V(x, y, z); });
        b.Method("Set", [](V& v, float x, float y, float z) { v = V(x, y, z); });
        b.Static("Cross", [](const V& a, const V& c) { return glm::cross(a, c); });
        b.Static("Project", [](const V& v, const V& onto) {
            // Dividing by the squared length means `onto` need not be a unit vector. For v = (2,
            // 3, 0) and onto = (4, 0, 0), d is 16 and the factor 8 / 16, giving (2, 0, 0). A
            // near-zero `onto` gives zero instead of a division by zero.
            float d = glm::dot(onto, onto);
            return d < 1e-15f ? V(0.0f) : onto * (glm::dot(v, onto) / d);
        });
    } else {
        b.Factory([] { return V(0.0f); }, [](float x, float y) { return V(x, y, 0.0f, 0.0f); },
                  [](float x, float y, float z) { return V(x, y, z, 0.0f); },
                  [](float x, float y, float z, float w) { return V(x, y, z, w); });
        b.Method("Set", [](V& v, float x, float y, float z, float w) { v = V(x, y, z, w); });
    }
    // Clone returns by value, which is what gives the script a separate object. Normalize changes
    // the value in place, while `normalized` leaves it alone and returns a new one.
    b.Method("Clone", [](const V& v) { return v; })
        .Method("Normalize", [](V& v) { v = Normalized(v); })
        .Property("magnitude", [](const V& v) { return glm::length(v); })
        .Property("sqrMagnitude", [](const V& v) { return glm::dot(v, v); })
        .Property("normalized", [](const V& v) { return Normalized(v); })
        .Static("Dot", [](const V& a, const V& c) { return glm::dot(a, c); })
        .Static("Distance", [](const V& a, const V& c) { return glm::distance(a, c); })
        .Static("Lerp", [](const V& a, const V& c, float t) { return a + (c - a) * std::clamp(t, 0.0f, 1.0f); })
        .Static("LerpUnclamped", [](const V& a, const V& c, float t) { return a + (c - a) * t; })
        .Static("Min", [](const V& a, const V& c) { return glm::min(a, c); })
        .Static("Max", [](const V& a, const V& c) { return glm::max(a, c); })
        .Static("Scale", [](const V& a, const V& c) { return a * c; })
        .Static("ClampMagnitude",
                [](const V& v, float max) {
                    float m = glm::length(v);
                    // For (3, 4) and max 2.5 the length is 5, so the vector is halved to (1.5, 2).
                    // A negative max passes the first test even for a zero vector; the second test
                    // then prevents the division by zero.
                    return m > max && m > 0.0f ? v * (max / m) : v;
                })
        .Static("MoveTowards",
                [](const V& from, const V& to, float maxDelta) {
                    V d = to - from;
                    float m = glm::length(d);
                    // Returning `to` itself within reach makes the last step land exactly, without
                    // overshoot. From (0, 0) to (10, 0) with maxDelta 3 the result is (3, 0). A
                    // negative maxDelta moves away from the target, and the zero test covers that
                    // case when both points coincide.
                    return m <= maxDelta || m == 0.0f ? to : from + d * (maxDelta / m);
                })
        .ToString(&VecToString<N>);
    if constexpr (N <= 3) b.Static("Angle", &Angle<N>);

    wrap::Metamethod<V>(L, "__add", [](const V& a, const V& c) { return a + c; });
    wrap::Metamethod<V>(L, "__sub", [](const V& a, const V& c) { return a - c; });
    // Two overloads because Lua passes operands in written order: `v * 2` matches the first and `2
    // * v` the second.
    wrap::Metamethod<V>(L, "__mul", [](const V& v, float k) { return v * k; },
                        [](float k, const V& v) { return v * k; });
    wrap::Metamethod<V>(L, "__div", [](const V& v, float k) { return v / k; });
    // Lua hands a unary metamethod its operand twice, so the second parameter exists only to match
    // the call and is ignored.
    wrap::Metamethod<V>(L, "__unm", [](const V& v, const V&) { return -v; });
    SetEquality<V, &VecEqual<N>>(L);
    // A letter's position in `names` is the index for VecAt, so the string must hold exactly N
    // letters in component order.
    wrap::InstallFastComponents<V, &VecAt<N>>(L, names);

    wrap::StaticProperty(L, name, "zero", [] { return V(0.0f); });
    wrap::StaticProperty(L, name, "one", [] { return V(1.0f); });
    if constexpr (N == 2 || N == 3) {
        // Writing by index lets one lambda serve both sizes; for N = 3 the third component keeps
        // its 0, so "up" is (0, 1) or (0, 1, 0).
        auto axis = [](float x, float y) {
            V v(0.0f);
            v[0] = x;
            v[1] = y;
            return v;
        };
        // The helper is captured by copy because the getter runs long after BindVector has
        // returned.
        wrap::StaticProperty(L, name, "up", [axis] { return axis(0, 1); });
        wrap::StaticProperty(L, name, "down", [axis] { return axis(0, -1); });
        wrap::StaticProperty(L, name, "left", [axis] { return axis(-1, 0); });
        wrap::StaticProperty(L, name, "right", [axis] { return axis(1, 0); });
    }
    if constexpr (N == 3) {
        // +z as forward agrees with LookRotation, which turns +z to the requested direction.
        wrap::StaticProperty(L, name, "forward", [] { return V(0, 0, 1); });
        wrap::StaticProperty(L, name, "back", [] { return V(0, 0, -1); });
    }
}

// Shortest rotation between two directions; lengths don't matter. If either input is zero, d and
// the cross product are both 0 and the final line yields the identity.
glm::quat FromTo(const glm::vec3& from, const glm::vec3& to) {
    glm::vec3 f = Normalized(from), t = Normalized(to);
    float d = glm::dot(f, t);
    if (d >= 1.0f - 1e-6f) return glm::quat(1, 0, 0, 0);
    // For opposite directions both 1 + d and the cross product vanish, so no axis can be derived.
    // Any axis perpendicular to f serves for the half turn.
    if (d <= -1.0f + 1e-6f) {
        glm::vec3 axis = glm::cross(glm::vec3(1, 0, 0), f);
        // The first try fails when f lies along x, since that cross product is near zero; y is
        // then certain to work.
        if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(glm::vec3(0, 1, 0), f);
        return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
    }
    glm::vec3 c = glm::cross(f, t);
    // With w = 1 + cos and a vector part of length sin, normalizing gives the half-angle
    // quaternion without trigonometry. From +x to +y, d is 0 and c is (0, 0, 1), so w and z both
    // become 0.707: 90 degrees about z.
    return glm::normalize(glm::quat(1.0f + d, c.x, c.y, c.z));
}

// The rotation that turns +z to `forward` with +y as near `up` as it can.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    glm::vec3 z = Normalized(forward);
    if (glm::dot(z, z) == 0.0f) return glm::quat(1, 0, 0, 0);
    glm::vec3 x = glm::cross(up, z);
    // No side axis exists when `up` is zero or parallel to `forward`. The shortest turn from +z is
    // used then, and `up` has no influence.
    if (glm::dot(x, x) < 1e-12f) return FromTo(glm::vec3(0, 0, 1), z);
    x = glm::normalize(x);
    // z and x are perpendicular unit vectors, so y needs no normalizing. The order of the cross
    // products keeps the basis right-handed, as quat_cast needs for a pure rotation. For forward
    // (1, 0, 0) and up (0, 1, 0), x is (0, 0, -1) and y is (0, 1, 0).
    glm::vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

std::string QuatToString(const glm::quat& q) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.5f, %.5f, %.5f, %.5f)", static_cast<double>(q.x), static_cast<double>(q.y),
                  static_cast<double>(q.z), static_cast<double>(q.w));
    return buf;
}

void BindQuaternion(lua_State* L) {
    using Q = glm::quat;
    // Scripts give components as x, y, z, w, but the glm constructor takes w first, so the factory
    // and Set reorder them: (0, 0, 0, 1) from a script becomes Q(1, 0, 0, 0). The eulerAngles
    // getter returns a copy, so changing a component of the result leaves the quaternion as it
    // was; assign the whole vector instead.
    ClassBuilder<Q>(L, "Quaternion")
        .Factory([] { return Q(1, 0, 0, 0); }, [](float x, float y, float z, float w) { return Q(w, x, y, z); })
        .Method("Set", [](Q& q, float x, float y, float z, float w) { q = Q(w, x, y, z); })
        .Method("Clone", [](const Q& q) { return q; })
        .Method("Normalize", [](Q& q) { q = glm::normalize(q); })
        .Property("normalized", [](const Q& q) { return glm::normalize(q); })
        .Property("eulerAngles", [](const Q& q) { return EulerFromQuat(q); },
                  [](Q& q, const glm::vec3& e) { q = QuatFromEuler(e); })
        .Static("Euler", [](float x, float y, float z) { return QuatFromEuler({x, y, z}); },
                [](const glm::vec3& e) { return QuatFromEuler(e); })
        .Static("AngleAxis",
                [](float degrees, const glm::vec3& axis) {
                    glm::vec3 a = Normalized(axis);
                    // A zero axis has no direction to turn about and gives the identity.
                    return glm::dot(a, a) == 0.0f ? Q(1, 0, 0, 0) : glm::angleAxis(glm::radians(degrees), a);
                })
        .Static("FromToRotation", &FromTo)
        .Static("LookRotation", [](const glm::vec3& f) { return LookRotation(f, glm::vec3(0, 1, 0)); },
                [](const glm::vec3& f, const glm::vec3& up) { return LookRotation(f, up); })
        .Static("Inverse", [](const Q& q) { return glm::inverse(q); })
        .Static("Dot", [](const Q& a, const Q& b) { return glm::dot(a, b); })
        .Static("Angle",
                [](const Q& a, const Q& b) {
                    // The absolute value treats q and -q as the same rotation, and the cap keeps
                    // acos within its domain.
                    float d = std::min(std::fabs(glm::dot(a, b)), 1.0f);
                    // The dot product is the cosine of half the angle, hence the doubling: 0.707
                    // gives 90 degrees. Near 1 acos magnifies rounding, so angles under about 0.16
                    // degrees are reported as 0.
                    return d > 1.0f - 1e-6f ? 0.0f : glm::degrees(std::acos(d) * 2.0f);
                })
        .Static("Slerp", [](const Q& a, const Q& b, float t) { return glm::slerp(a, b, std::clamp(t, 0.0f, 1.0f)); })
        .Static("Lerp",
                [](const Q& a, const Q& b, float t) {
                    t = std::clamp(t, 0.0f, 1.0f);
                    // Negating b keeps its rotation but makes the blend take the shorter way
                    // round.
                    Q to = glm::dot(a, b) < 0.0f ? -b : b;
                    // A weighted sum of unit quaternions is shorter than 1, so it is normalized
                    // again.
                    return glm::normalize(a * (1.0f - t) + to * t);
                })
        .ToString(&QuatToString);
    // The right operand selects the overload: a quaternion composes, with b applied before a, and
    // a Vector3 is rotated.
    wrap::Metamethod<Q>(L, "__mul", [](const Q& a, const Q& b) { return a * b; },
                        [](const Q& q, const glm::vec3& v) { return q * v; });
    SetEquality<Q, &QuatEqual>(L);
    wrap::InstallFastComponents<Q, &QuatAt>(L, "xyzw");
    wrap::StaticProperty(L, "Quaternion", "identity", [] { return Q(1, 0, 0, 0); });
}

void BindColor(lua_State* L) {
    ClassBuilder<Color>(L, "Color")
        .Factory([] { return Color(); }, [](float r, float g, float b) { return Color(r, g, b); },
                 [](float r, float g, float b, float a) { return Color(r, g, b, a); })
        .Method("Clone", [](const Color& c) { return c; })
        .Property("grayscale", &Color::grayscale)
        .Static("Lerp", &Color::Lerp)
        .Static("LerpUnclamped", &Color::LerpUnclamped)
        .ToString(&Color::ToString);
    wrap::Metamethod<Color>(L, "__add", [](const Color& a, const Color& b) { return a + b; });
    wrap::Metamethod<Color>(L, "__sub", [](const Color& a, const Color& b) { return a - b; });
    // Scaling works with the number on either side; two colors multiply through Color's own
    // operator.
    wrap::Metamethod<Color>(L, "__mul", [](const Color& c, float k) { return c * k; },
                            [](float k, const Color& c) { return c * k; },
                            [](const Color& a, const Color& b) { return a * b; });
    wrap::Metamethod<Color>(L, "__div", [](const Color& c, float k) { return c / k; });
    SetEquality<Color, &ColorEqual>(L);
    wrap::InstallFastComponents<Color, &ColorAt>(L, "rgba");

    struct Named {
        const char* name;
        Color color;
    };
    // The float literals matter in yellow: 235 / 255 in integers would be 0, not about 0.92.
    static const Named kColors[] = {
        {"red", {1, 0, 0, 1}},     {"green", {0, 1, 0, 1}},   {"blue", {0, 0, 1, 1}},
        {"white", {1, 1, 1, 1}},   {"black", {0, 0, 0, 1}},   {"yellow", {1, 235.0f / 255, 4.0f / 255, 1}},
        {"cyan", {0, 1, 1, 1}},    {"magenta", {1, 0, 1, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"clear", {0, 0, 0, 0}},
    };
    for (const Named& n : kColors) {
        // The getter captures its own copy, so it does not depend on the loop variable.
        Color c = n.color;
        wrap::StaticProperty(L, "Color", n.name, [c] { return c; });
    }
}

std::string BoundsToString(const Bounds& b) {
    return "Center: " + VecToString<3>(b.center) + ", Extents: " + VecToString<3>(b.extents);
}

void BindBounds(lua_State* L) {
    using V3 = glm::vec3;
    // The center and extents getters return copies: `b.center.x = 1` alters a temporary, so a
    // script must assign a whole vector. Size, min and max are written through Bounds' own
    // setters. Encapsulate takes a point or another Bounds, and Expand a number or a vector.
    ClassBuilder<Bounds>(L, "Bounds")
        .Factory([] { return Bounds(); }, [](const V3& center, const V3& size) { return Bounds(center, size); })
        .Property("center", [](const Bounds& b) { return b.center; }, [](Bounds& b, const V3& c) { b.center = c; })
        .Property("extents", [](const Bounds& b) { return b.extents; },
                  [](Bounds& b, const V3& e) { b.extents = e; })
        .Property("size", &Bounds::size, &Bounds::SetSize)
        .Property("min", &Bounds::min, &Bounds::SetMin)
        .Property("max", &Bounds::max, &Bounds::SetMax)
        .Method("Clone", [](const Bounds& b) { return b; })
        .Method("Contains", &Bounds::Contains)
        .Method("Intersects", &Bounds::Intersects)
        .Method("ClosestPoint", &Bounds::ClosestPoint)
        .Method("SetMinMax", &Bounds::SetMinMax)
        .Method("Encapsulate", [](Bounds& b, const V3& p) { b.Encapsulate(p); },
                [](Bounds& b, const Bounds& o) { b.Encapsulate(o); })
        .Method("Expand", [](Bounds& b, float amount) { b.Expand(amount); },
                [](Bounds& b, const V3& amount) { b.Expand(amount); })
        .ToString(&BoundsToString);
    SetEquality<Bounds, &BoundsEqual>(L);
}

std::string RectToString(const Rect& r) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "(x:%.2f, y:%.2f, width:%.2f, height:%.2f)", static_cast<double>(r.x),
                  static_cast<double>(r.y), static_cast<double>(r.width), static_cast<double>(r.height));
    return buf;
}

void BindRect(lua_State* L) {
    // x, y, width and height are bound as writable fields, while the derived values such as xMax
    // and center are given just a getter. Contains also accepts a Vector3 and drops its z before
    // testing.
    ClassBuilder<Rect>(L, "Rect")
        .Factory([] { return Rect(); }, [](float x, float y, float w, float h) { return Rect(x, y, w, h); })
        .Field("x", &Rect::x)
        .Field("y", &Rect::y)
        .Field("width", &Rect::width)
        .Field("height", &Rect::height)
        .Property("xMin", &Rect::xMin)
        .Property("yMin", &Rect::yMin)
        .Property("xMax", &Rect::xMax)
        .Property("yMax", &Rect::yMax)
        .Property("position", &Rect::position)
        .Property("size", &Rect::size)
        .Property("center", &Rect::center)
        .Method("Clone", [](const Rect& r) { return r; })
        .Method("Contains", [](const Rect& r, const glm::vec2& p) { return r.Contains(p); },
                [](const Rect& r, const glm::vec3& p) { return r.Contains(glm::vec2(p)); })
        .Method("Overlaps", &Rect::Overlaps)
        .Static("MinMaxRect", &Rect::MinMaxRect)
        .ToString(&RectToString);
    SetEquality<Rect, &RectEqual>(L);
}

}  // namespace

void RegisterEngineValues(lua_State* L) {
    // The size, the script name and the letters must agree in each call, since BindVector does not
    // check one against another.
    BindVector<2>(L, "Vector2", "xy");
    BindVector<3>(L, "Vector3", "xyz");
    BindVector<4>(L, "Vector4", "xyzw");
    BindQuaternion(L);
    BindColor(L);
    BindBounds(L);
    BindRect(L);
}

}  // namespace gs
