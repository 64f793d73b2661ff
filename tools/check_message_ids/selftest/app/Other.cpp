// Composes identifiers that no line of message_ids.txt names, and looks up one that no
// translation holds.
QString Other::caption(const QByteArray& name) {
    return kv::tr((QByteArray("T_form.") + name).constData()) + kv::tr("T_form.nowhere");
}
