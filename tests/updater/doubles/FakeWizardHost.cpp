/*
 * Constructs FakeWizardMachine before StandInWizardHost, because base classes initialise in
 * declaration order, so the platform, the writer aimed at /nonexistent and the German T_dm exist
 * when handed over.
 */
#include "tests/updater/doubles/FakeWizardHost.h"

namespace kv::updater::test {

FakeWizardMachine::FakeWizardMachine()
    : m_nowhereWriter(m_fakePlatform.platform(), QStringLiteral("/nonexistent"))
    , m_germanDm(m_fakePlatform.platform(), m_nowhereWriter) {
    m_germanDm.siLangDispatcher().setActiveLanguage(T_dm::German);
}

FakeWizardHost::FakeWizardHost()
    : FakeWizardMachine()
    , StandInWizardHost(m_fakePlatform.platform(), m_germanDm, m_nowhereWriter) {
}

} // namespace kv::updater::test
