/*
 * Gives the cash windows their shared pieces: combo fillers for branches and holders, the user's
 * name, a search condition added to a query under construction, and a hidden password panel. The
 * fillers clear the combo and keep the numeric code as item data, so callers can read the code
 * without parsing the label.
 */
#include "treasury/ui/registros_caixa_ui.h"

#include "framework/db/database.h"
#include "framework/db/like_pattern.h"
#include "framework/db/ry_application_context.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSqlQuery>

namespace tarvo::treasury {

using namespace Qt::StringLiterals;

void PreencheFiliaisCaixa(db::Database &db, QComboBox *combo)
{
    combo->clear();
    QSqlQuery q = db.exec(u"SELECT COD_DIV, NOME_FANTASIA FROM TDIVISAO WHERE COD_EMP = ?"
                          " ORDER BY COD_DIV"_s,
                          {db::currentCompany()});
    // Code 7 shows as "007-" and the name; a code of four digits is not cut. No empty item is
    // added, so the combo starts on the first branch.
    while (q.next())
        combo->addItem(QString::number(q.value(0).toInt()).rightJustified(3, u'0') + u"-"_s
                           + q.value(1).toString().trimmed(),
                       q.value(0).toInt());
}

QString NomeUsuarioCaixa()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user.name;
}

// sql must already hold a WHERE, since only AND conditions are added, and each ? goes with one
// value appended to params in the same order. coluna enters the SQL text itself, so it has to be a
// column name fixed in the code.
void acrescentaPesquisa(QString &sql, QVariantList &params, const QString &coluna,
                        const QString &texto, bool semelhanca, bool numero)
{
    // Tested first, so a number column ignores semelhanca. "12" binds 12; "12a" or an empty text
    // adds a condition that is always false and binds nothing.
    if (numero) {
        bool ok = false;
        const int valor = texto.toInt(&ok);
        if (!ok) {
            sql += u" AND 1 = 0"_s;
            return;
        }
        sql += u" AND %1 = ?"_s.arg(coluna);
        params << valor;
        return;
    }
    if (semelhanca) {
        sql += u" AND %1"_s.arg(coluna) + db::likeOperator();
        params << db::likeContains(texto);
        return;
    }
    sql += u" AND %1 = ?"_s.arg(coluna);
    params << texto;
}

void PreenchePortadoresCaixa(db::Database &db, QComboBox *combo, int codFil)
{
    combo->clear();
    combo->addItem(QString(), 0);
    QString sql = u"SELECT COD_PORT, DESCRICAO FROM CX_PORTADOR WHERE COD_EMP = ?"_s;
    QVariantList params{db::currentCompany()};
    if (codFil > 0) {
        sql += u" AND COD_FIL = ?"_s;
        params << codFil;
    }
    QSqlQuery q = db.exec(sql + u" ORDER BY DESCRICAO, COD_PORT"_s, params);
    while (q.next())
        combo->addItem(QString::number(q.value(0).toInt()).rightJustified(3, u'0') + u"-"_s
                           + q.value(1).toString().trimmed(),
                       q.value(0).toInt());
}

PainelSenhaCaixa CriaPainelSenhaCaixa(QWidget *parent)
{
    PainelSenhaCaixa p;
    p.pnlSenha = new QFrame(parent);
    p.pnlSenha->setObjectName(u"pnlSenha"_s);
    p.pnlSenha->setFrameShape(QFrame::StyledPanel);
    auto *layout = new QHBoxLayout(p.pnlSenha);
    auto *rotulo = new QLabel(u"Senha:"_s, p.pnlSenha);
    p.edtSenha = new QLineEdit(p.pnlSenha);
    p.edtSenha->setObjectName(u"edtSenha"_s);
    p.edtSenha->setEchoMode(QLineEdit::Password);
    p.edtSenha->setMaxLength(8);
    p.edtSenha->setMaximumWidth(140);
    rotulo->setBuddy(p.edtSenha);
    p.sbtOk = new QPushButton(u"OK"_s, p.pnlSenha);
    p.sbtOk->setObjectName(u"sbtOk"_s);
    layout->addWidget(rotulo);
    layout->addWidget(p.edtSenha);
    layout->addWidget(p.sbtOk);
    layout->addStretch();
    p.pnlSenha->hide();
    // Esc gives up: the panel goes and nothing typed stays.
    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), p.edtSenha);
    // Limits Esc to the moments when the password edit has the focus.
    esc->setContext(Qt::WidgetShortcut);
    // p is captured by value because the local is gone by the time Esc is pressed; the copy holds
    // only the widget pointers.
    QObject::connect(esc, &QShortcut::activated, p.pnlSenha, [p] {
        p.edtSenha->clear();
        p.pnlSenha->hide();
    });
    return p;
}

} // namespace tarvo::treasury
