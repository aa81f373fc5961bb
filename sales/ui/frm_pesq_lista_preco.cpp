/*
 * Searches the current company's price lists by code or description while the user types. Each
 * change of the text closes the dataset and, unless the text is blank, opens it with a new query
 * that the inherited grid shows. There is no separate step of choosing: Enter and a double-click
 * merely close the window, and ListaEscolhida then reads the dataset's current row. The caller
 * must therefore ask before this object is destroyed.
 */
#include "sales/ui/frm_pesq_lista_preco.h"

#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/dataset_field.h"
#include "framework/db/like_pattern.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/text_collation.h"
#include "framework/ui/tarvo_application.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableView>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

TfrmPesqListaPreco::TfrmPesqListaPreco(db::Database &db, QWidget *parent)
    : TfrmModeloPesq(parent), db_(db)
{
    setObjectName(u"frmPesqListaPreco"_s);
    setWindowTitle(u":: Pesquisar Lista de Preço ::"_s);
    adoqryPesq().setDatabase(&db_);
    // Set as a hook because the labels must be applied again after each opening. The empty title
    // marks COD_EMP as hidden; a field the result lacks is passed over.
    adoqryPesq().AfterOpen = [](db::Dataset &d) {
        for (auto [campo, titulo] : {std::pair{"COD_EMP", ""},
                                     {"COD_LSTPRC", "Código"},
                                     {"DESCRICAO", "Descrição"}})
            if (db::Field *f = d.FindField(QString::fromLatin1(campo))) {
                f->SetDisplayLabel(QString::fromUtf8(titulo));
                f->SetVisible(*titulo != '\0');
            }
    };
    dbgPesq->verticalHeader()->setVisible(false);
    stbPrincipal->setSizeGripEnabled(false);
    stbPrincipal->addWidget(new QLabel(this), 1);
    stbPrincipal->addWidget(new QLabel(u"UF_frmPesqlistaPreco"_s, this));
    resize(560, 420);

    edtPesq->installEventFilter(this);
    dbgPesq->installEventFilter(this);
    connect(edtPesq, &QLineEdit::textChanged, this,
            [this] { ui::guarded([this] { edtPesqChange(); }); });
    // clicked reports the user's action and stays silent when code checks a button.
    for (QRadioButton *tipo : {rdbCodigo, rdbDescricao})
        connect(tipo, &QRadioButton::clicked, this, [this] { rdgTipoPesqClick(); });
    connect(dbgPesq, &QTableView::doubleClicked, this, [this] { close(); });
}

void TfrmPesqListaPreco::showEvent(QShowEvent *event)
{
    TfrmModeloPesq::showEvent(event);
    edtPesq->setFocus();
}

// Changes the label and returns focus to the text box. No query runs here; the type counts from
// the next change of the text.
void TfrmPesqListaPreco::rdgTipoPesqClick()
{
    if (auto *rotulo = findChild<QLabel *>(u"lblDescricao"_s))
        rotulo->setText(tipoPesq() == 0 ? u"Código"_s : u"Descriçao"_s);
    edtPesq->setFocus();
}

void TfrmPesqListaPreco::edtPesqChange()
{
    db::Dataset &q = adoqryPesq();
    const QString texto = edtPesq->text().trimmed();
    // Closing comes before the blank test, so clearing the box also empties the list and leaves
    // ListaEscolhida with nothing to return.
    q.Close();
    if (texto.isEmpty())
        return;
    const QString coluna = tipoPesq() == 0 ? u"COD_LSTPRC"_s : u"DESCRICAO"_s;
    // The column is one of two fixed names, while the typed text is bound as a parameter. The
    // collation clause is added for descriptions alone.
    q.setSql(u"SELECT COD_EMP, COD_LSTPRC, DESCRICAO FROM VD_LISTAPRECO WHERE COD_EMP = ? AND "_s +
             coluna + db::likeOperator() + u" ORDER BY "_s + coluna +
             (tipoPesq() == 0 ? QString() : db::textCollationClause(q.database()->engine())));
    // The order follows the statement: company first, then the pattern. Typing 12 with the code
    // selected also finds 112 and 120.
    q.setParams({db::currentCompany(), db::likeContains(texto)});
    q.Open();
}

QString TfrmPesqListaPreco::ListaEscolhida() const
{
    // adoqryPesq is not const, hence the cast; the dataset is merely read. A closed or empty one
    // gives an empty string.
    db::Dataset &q = const_cast<TfrmPesqListaPreco *>(this)->adoqryPesq();
    if (!q.Active() || q.IsEmpty())
        return QString();
    return q.FieldByName(u"COD_LSTPRC"_s).AsString().trimmed();
}

bool TfrmPesqListaPreco::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == edtPesq || watched == dbgPesq) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            close();
            return true;
        }
    }
    return TfrmModeloPesq::eventFilter(watched, event);
}

} // namespace tarvo::sales
