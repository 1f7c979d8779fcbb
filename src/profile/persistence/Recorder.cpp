/*
 * Fetches the persistence manager from its own node before handing over to the subclass, so that
 * OnInitialize can already use it. Searching for new data goes straight to the subclass.
 */
#include "profile/persistence/Recorder.h"

#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "profile/persistence/PersistenceManager.h"

namespace Cassette {

void Recorder::Describe(Engine::TypeBuilder<Recorder>& type) {
    type.Field("recordables", &Recorder::recordables).Field("hasData", &Recorder::hasData);
}

void Recorder::Initialize() {
    persistentManager = GetNode().Find<PersistenceManager>();
    OnInitialize();
}

void Recorder::SearchForNewData(const std::string& /*key*/) {
    OnSearchForNewData();
}

}  // namespace Cassette
