/*
 * Runs a filtered query again on each change of the text box and leaves the chosen record as the
 * dataset's current row. Showing the window runs the first search, and closing it returns no value
 * of its own: the caller asks FabricanteEscolhido afterwards. The query object belongs to the base
 * window, and this class supplies its SQL, parameters and column titles.
 */
#include "barcode/ui/frm_pesq_fabricante.h"

#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/dataset_field.h"
#include "framework/db/like_pattern.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/text_collation.h"
#include "framework/ui/tarvo_application.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace tarvo::barcode {

using namespace Qt::StringLiterals;

TfrmPesqFabricante::TfrmPesqFabricante(db::Database &db, QWidget *parent)
    : TfrmModeloPesq(parent), db_(db)
{
    setObjectName(u"TfrmPesqFabricante"_s);
    setWindowTitle(u":: Pesquisar Fabricante ::"_s);
    adoqryPesq().setDatabase(&db_);
    // Pesquisa closes and reopens the query for each search, so the titles are applied after each
    // opening instead of once.
    adoqryPesq().AfterOpen = [](db::Dataset &d) {
        for (auto [campo, titulo] : {std::pair{"COD_FABRIC", "Código"}, {"DESCRICAO", "Descrição"}})
            if (db::Field *f = d.FindField(QString::fromLatin1(campo)))
                f->SetDisplayLabel(QString::fromUtf8(titulo));
    };
    // One text box: the description is the only way to search.
    rdgTipoPesq->hide();
    dbgPesq->verticalHeader()->setVisible(false);
    resize(520, 400);
    edtPesq->installEventFilter(this);
    dbgPesq->installEventFilter(this);
    connect(edtPesq, &QLineEdit::textChanged, this,
            [this] { ui::guarded([this] { Pesquisa(); }); });
    connect(dbgPesq, &QTableView::doubleClicked, this, [this] { close(); });
}

void TfrmPesqFabricante::showEvent(QShowEvent *event)
{
    TfrmModeloPesq::showEvent(event);
    // Showing the window does not change the text, so textChanged would not fire and the grid
    // would stay empty without this call.
    ui::guarded([this] { Pesquisa(); });
    edtPesq->setFocus();
}

void TfrmPesqFabricante::Pesquisa()
{
    db::Dataset &q = adoqryPesq();
    // The query is closed before its SQL and parameters are replaced. COD_FABRIC at the end of the
    // ordering gives equal descriptions a fixed order.
    q.Close();
    // Another company's manufacturers are not this company's to name in a restriction. Upper
    // case on both sides: the engines' LIKE differ in case.
    q.setSql(u"SELECT COD_FABRIC, DESCRICAO FROM CE_FABRICANTE WHERE COD_EMP = ? AND"
             " UPPER(COALESCE(DESCRICAO, ''))"_s +
             db::likeOperator() + u" ORDER BY DESCRICAO"_s +
             db::textCollationClause(db_.engine()) + u", COD_FABRIC"_s);
    q.setParams({db::currentCompany(), db::likeContains(edtPesq->text().toUpper())});
    q.Open();
}

std::optional<int> TfrmPesqFabricante::FabricanteEscolhido() const
{
    // The accessor is not const, hence the cast; the dataset is only read here. A closed or empty
    // result gives no choice, and so does a code of 0 or less.
    db::Dataset &q = const_cast<TfrmPesqFabricante *>(this)->adoqryPesq();
    if (!q.Active() || q.IsEmpty())
        return std::nullopt;
    const int codigo = q.FieldByName(u"COD_FABRIC"_s).AsInteger();
    return codigo >= 1 ? std::optional<int>(codigo) : std::nullopt;
}

bool TfrmPesqFabricante::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == edtPesq || watched == dbgPesq) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            close();
            // Enter is consumed, so neither the box nor the grid handles it after the window has
            // been asked to close.
            return true;
        }
    }
    return TfrmModeloPesq::eventFilter(watched, event);
}

} // namespace tarvo::barcode
