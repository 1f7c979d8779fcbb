#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <variant>

#include "engine/base/Ref.h"

/// Which objects are at the two ends of an interception. Both are set only while an interceptor runs.
struct CurrentInterception {
    static inline Engine::Ref<Engine::Tracked> CurrentInterceptedObject;
    static inline Engine::Ref<Engine::Tracked> CurrentInterceptorObject;
};

template <class Signature>
class Intercept;

/// Lets one object take over the calls of another's method for a while. The method begins with
/// `if (IsIntercepted(intercept, arguments...)) return;`, and the interceptor may later run it with arguments of its
/// own choosing. The signature is part of the type, so an interceptor with other parameters does not compile.
template <class Result, class... Args>
class Intercept<Result(Args...)> : public CurrentInterception {
public:
    template <class T>
    static Intercept Method(T& object, Result (T::*method)(Args...)) {
        Intercept intercept;
        intercept.intercepted = Bound(object, method);
        return intercept;
    }

    template <class T, class U>
    static Intercept ReplaceMethod(T& object, Result (T::*method)(Args...), U& taker,
                                   Result (U::*replacement)(Args...)) {
        Intercept intercept = Method(object, method);
        intercept.StartIntercepting(taker, replacement);
        return intercept;
    }

    template <class U>
    void StartIntercepting(U& taker, Result (U::*replacement)(Args...)) {
        interceptor = Bound(taker, replacement);
    }

    void StopIntercepting() { interceptor = {}; }

    /// Whether the interceptor took the call.
    bool TryToIntercept(Args... args) {
        if (!interceptor.object || isInterceptInvokingIntercepted) {
            return false;
        }
        const Scoped<Engine::Ref<Engine::Tracked>> from(CurrentInterceptedObject, intercepted.object);
        const Scoped<Engine::Ref<Engine::Tracked>> by(CurrentInterceptorObject, interceptor.object);
        if constexpr (const auto call = interceptor.call; std::is_void_v<Result>) {
            call(args...);
        } else {
            Return = call(args...);
        }
        return true;
    }

    /// Runs the method itself, without its being taken over again.
    Result InvokeInterceptedMethod(Args... args) {
        const Scoped<bool> invoking(isInterceptInvokingIntercepted, true);
        return intercepted.call(args...);
    }

    /// What the interceptor last gave.
    std::conditional_t<std::is_void_v<Result>, std::monostate, Result> Return{};

private:
    struct BoundMethod {
        Engine::Ref<Engine::Tracked> object;
        std::function<Result(Args...)> call;
    };

    /// Gives a variable a value until the end of the scope.
    template <class V>
    struct Scoped {
        Scoped(V& variable, V value) : variable(variable), before(std::exchange(variable, value)) {}
        ~Scoped() { variable = before; }

        V& variable;
        V before;
    };

    template <class T>
    static BoundMethod Bound(T& object, Result (T::*method)(Args...)) {
        return {object, [target = Engine::Ref<T>(object), method](Args... args) { return (*target.*method)(args...); }};
    }

    BoundMethod intercepted;
    BoundMethod interceptor;
    bool isInterceptInvokingIntercepted = false;
};

template <class Signature, class... Args>
bool IsIntercepted(std::optional<Intercept<Signature>>& intercept, Args&&... args) {
    return intercept && intercept->TryToIntercept(args...);
}
