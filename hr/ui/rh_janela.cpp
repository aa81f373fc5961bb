/*
 * Small helpers behind the personnel windows. One builds the user record from the application
 * context and the branch table, one reports a refusal, and the others prepare widgets or encode a
 * picture. They keep no state of their own, so the context's user, company and connection must be
 * set before the user record is asked for.
 */
#include "hr/ui/rh_janela.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"

#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QWidget>

namespace tarvo::hr {

using namespace Qt::StringLiterals;

UsuarioRH UsuarioAtualRH()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    // The branch starts at 0 and is only replaced by the query below.
    UsuarioRH u{db::currentCompany(), user.userCode, user.nickname, user.name, 0};
    if (u.apelido.isEmpty())
        u.apelido = user.name;
    QSqlQuery q = db::TRyApplicationContext::ADOConnection().exec(
        u"SELECT MIN(COD_DIV) FROM TDIVISAO WHERE COD_EMP = ?"_s, {u.empresa});
    // MIN without GROUP BY gives one row even for a company with no branches; its NULL then
    // converts to 0.
    if (q.next())
        u.filial = q.value(0).toInt();
    return u;
}

void MostraRecusa(const RecusaRH &r, const QMap<QString, QWidget *> &editores)
{
    if (r.aceita())
        return;
    MensagemSistema(r.mensagem, r.erro ? u"E"_s : u"I"_s);
    // A field with no editor in the map yields a null pointer, so the message is shown and the
    // focus stays put.
    if (QWidget *w = editores.value(r.campo))
        w->setFocus();
}

void PreencheFiliais(db::Database &db, int empresa, QComboBox *combo)
{
    combo->clear();
    QSqlQuery q = db.exec(u"SELECT COD_DIV, RAZAO_SOCIAL FROM TDIVISAO WHERE COD_EMP = ?"
                          " ORDER BY COD_DIV"_s,
                          {empresa});
    while (q.next())
        combo->addItem(u"%1-%2"_s.arg(q.value(0).toInt(), 3, 10, QChar(u'0'))
                           .arg(q.value(1).toString()),
                       q.value(0).toInt());
}

void SoDigitosNaPesquisa(QLineEdit *pesquisa, const QList<QRadioButton *> &opcoes)
{
    // Parented to the search box, so it lives as long as the connections that use it.
    auto *digitos = new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), pesquisa);
    // Captured by value because the connections outlive this call.
    const auto aplica = [pesquisa, opcoes, digitos] {
        bool so = false;
        for (QRadioButton *r : opcoes)
            so = so || r->isChecked();
        pesquisa->setValidator(so ? digitos : nullptr);
        if (so && !digitos->regularExpression().match(pesquisa->text()).hasMatch())
            pesquisa->clear();
    };
    for (QRadioButton *r : opcoes)
        QObject::connect(r, &QRadioButton::toggled, pesquisa, aplica);
    // Run once by hand, since no toggle is emitted for the option already checked.
    aplica();
}

QByteArray ComoJpeg(const QImage &imagem)
{
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    // A failed encoding returns an empty array rather than partial bytes.
    if (!imagem.save(&b, "JPEG"))
        return {};
    return bytes;
}

} // namespace tarvo::hr
