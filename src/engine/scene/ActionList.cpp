/*
 * Runs the calls that content has bound to an event. The list is worked through in order, and each
 * action looks up its method by name on the target's exact class, makes the argument and calls it.
 */
#include "engine/scene/ActionList.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/reflection/Reflect.h"

namespace Engine {

void Action::Describe(TypeBuilder<Action>& type) {
    type.Field("target", &Action::target)
        .Field("method", &Action::method)
        .Field("argument", &Action::argument)
        .Field("objectArgument", &Action::objectArgument);
}

void Action::Invoke(const Box& eventValue) const {
    if (!target) {
        return;
    }
    const Value owner = Value::Of(*target);
    // Without an argument of its own, an action prefers the overload that takes nothing, even when
    // there is an event value. With one, only the overload with a single parameter will do.
    const Method* const plain = argument ? nullptr : owner.GetType().FindMethod(method, 0);
    const Method* const called = plain != nullptr ? plain : owner.GetType().FindMethod(method, 1);
    if (called == nullptr) {
        throw std::invalid_argument(Format("{} has no method {}", owner.GetType().name, method));
    }
    Box passed = eventValue;
    if (argument) {
        passed = Box(called->parameters.front()());
        if (passed.View().GetKind() == Kind::Reference) {
            passed.View().SetObject(objectArgument.Get());
        } else {
            passed.View().Parse(*argument);
        }
    }
    // The span is as long as the parameter list, 0 or 1, so a method without parameters is not
    // handed the event value.
    called->Call(owner, {&passed, called->parameters.size()});
}

void Invoke(const ActionList& actions) {
    Invoke(actions, Box());
}

void Invoke(const ActionList& actions, const Box& eventValue) {
    // The copy lets a called method change the list it was called from without upsetting this
    // loop.
    for (const Action& action : ActionList(actions)) {
        Guarded([&] { action.Invoke(eventValue); });
    }
}

}  // namespace Engine
