#include "flow/GameFrame.h"

#include "flow/FrameworkStartup.h"
#include "flow/GameRoot.h"
#include "foundation/configuration/Configuration.h"

void GameFrame::configure(Tarvik::Framework framework, Tarvik::Framework::Configuration configuration)
{
    (void)framework;
    configureFramework(configuration);
}

void GameFrame::update(Tarvik::Framework framework)
{
    if (!GameRoot::instance()) {
        GameRoot::create();
        Configuration::instance().apply();
    }
    if (!GameRoot::instance()->update()) {
        framework.requestEnd();
    }
    // Also after the window was closed: the root has had this one last frame
    // and lets go of its engine objects before the framework shuts down.
    if (framework.isEndRequested()) {
        GameRoot::destroy();
    }
}
