/*
 * Builds the object that owns one run's feature states and gives the frame its way into them. The
 * setup parts and the command handlers are made over the same FeatureStates, so both work on one
 * set of locks and flags. The constructor finishes the wiring of the surfaces before the frame can
 * ask for anything.
 */
#include "program/feature_states.hpp"

#include "app/surface_host.hpp"
#include "ostrel-platform-windows/surface_windows.hpp"
#include "program/command_handler.hpp"
#include "program/setup_parts.hpp"

namespace ostrel::desktop {
namespace {

class ProgramFeatures final : public RunFeatures {
public:
    explicit ProgramFeatures(const FeatureWiring& wiring)
        : shell_(wiring.shell),
          state_(wiring.state),
          states_(wiring.state.clock),
          parts_(shell_, state_, states_) {
        // The program's own windows live on the machine whose windows its actions arrange.
        states_.surfaces.windows = std::make_shared<const platform::SurfaceWindows>(wiring.systems);
        states_.surface_host = std::make_unique<const FrameSurfaceHost>(wiring.shell, wiring.platform);
    }

    Surfaces surfaces() override { return parts_.surfaces(); }
    AppKeyStates& key_states() override { return states_.key_states; }
    ShortcutCaptureSlot& captures() override { return states_.captures; }
    const SetupParts& setup_parts() const override { return parts_; }
    shell::CommandHandlers command_handlers(const App& app) override {
        return make_command_handlers(app, states_);
    }

private:
    // Order matters: parts_ keeps a reference to states_, so states_ is built before it and
    // destroyed after it.
    shell::Shell& shell_;
    AppState& state_;
    FeatureStates states_;
    ProgramSetupParts parts_;
};

}  // namespace

std::unique_ptr<RunFeatures> make_run_features(const FeatureWiring& wiring) {
    return std::make_unique<ProgramFeatures>(wiring);
}

}  // namespace ostrel::desktop
