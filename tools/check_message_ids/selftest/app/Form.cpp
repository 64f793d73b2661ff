// A form as the programs write them, for the checker's own test. "T_form.inComment" is
// not looked up: comments do not count.
void Form::retranslate() {
    setWindowTitle(kv::tr("T_form.title"));
    m_hint->setText(kv::tr("T_form.hint"));
    m_status->setText(message("IDS_1"));
    m_other->setText(kv::tr("T_form.obsolete"));
    const char* const separator = "'";
    for (const char* name : {"first", "second"})
        m_labels[name]->setText(kv::tr((QByteArray("T_form.") + name).constData()));
    const int big = 1'000;
    const QString raw = R"(a "quoted" T_form.raw)";
    const char* stray = "IDS_2";
}
