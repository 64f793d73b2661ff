#pragma once

#include "platform/fake/FakePlatform.h"
#include "tests/updater/doubles/StandInWizardHost.h"
#include "updater_app/core/machine/DirectMachineStateWriter.h"
#include "updater_app/core/machine/T_dm.h"

namespace kv::updater::test {

// The machine under a stand-in wizard: a fake platform, machine writes that go nowhere and
// the data module in German, the language the pages' texts are checked in.
struct FakeWizardMachine {
    FakeWizardMachine();

    mutable fake::FakePlatform m_fakePlatform;
    DirectMachineStateWriter m_nowhereWriter;
    T_dm m_germanDm;
};

// A stand-in wizard over a fake machine, for the tests of single pages.
class FakeWizardHost : private FakeWizardMachine, public StandInWizardHost {
public:
    FakeWizardHost();

    fake::FakePlatform& fake() const { return m_fakePlatform; }
    fake::FakeDialogs& dialogs() const { return m_fakePlatform.dialogs(); }
};

} // namespace kv::updater::test
