#include "framework/ui/frm_pesq_descricao.h"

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

namespace tarvo {

using namespace Qt::StringLiterals;

TfrmPesqDescricao::TfrmPesqDescricao(db::Database &db, const QString &caption,
                                     const QString &tabela, const QString &chave, QWidget *parent)
    : TfrmModeloPesq(parent), db_(db), tabela_(tabela), chave_(chave)
{
    setWindowTitle(caption);
    adoqryPesq().setDatabase(&db_);
    adoqryPesq().AfterOpen = [chave](db::Dataset &d) {
        if (db::Field *f = d.FindField(chave))
            f->SetDisplayLabel(u"Código"_s);
        if (db::Field *f = d.FindField(u"DESCRICAO"_s))
            f->SetDisplayLabel(u"Descrição"_s);
    };
    // One text box: the description is the only way to search.
    rdgTipoPesq->hide();
    dbgPesq->verticalHeader()->setVisible(false);
    resize(520, 400);
    edtPesq->installEventFilter(this);
    dbgPesq->installEventFilter(this);
    connect(edtPesq, &QLineEdit::textChanged, this,
            [this] { ui::guarded([this] { Pesquisa(); }); });
    connect(dbgPesq, &QTableView::doubleClicked, this, [this] {
        escolhe();
        close();
    });
}

void TfrmPesqDescricao::escolhe()
{
    escolhido_ = CodigoEscolhido().has_value();
}

QString TfrmPesqDescricao::TextoEscolhido() const
{
    if (!escolhido_)
        return {};
    db::Dataset &q = const_cast<TfrmPesqDescricao *>(this)->adoqryPesq();
    return QString::number(*CodigoEscolhido()) + u"-"_s +
           q.FieldByName(u"DESCRICAO"_s).AsString().trimmed();
}

void TfrmPesqDescricao::showEvent(QShowEvent *event)
{
    TfrmModeloPesq::showEvent(event);
    escolhido_ = false;
    ui::guarded([this] { Pesquisa(); });
    edtPesq->setFocus();
}

void TfrmPesqDescricao::Pesquisa()
{
    db::Dataset &q = adoqryPesq();
    q.Close();
    // Another company's rows are not this company's to name; upper case on both sides, as the
    // engines' LIKE differ in case. The table and key come from the two fixed searches below.
    q.setSql(u"SELECT "_s + chave_ + u", DESCRICAO FROM "_s + tabela_ +
             u" WHERE COD_EMP = ? AND UPPER(COALESCE(DESCRICAO, ''))"_s + db::likeOperator() +
             u" ORDER BY DESCRICAO"_s + db::textCollationClause(db_.engine()) + u", "_s + chave_);
    q.setParams({db::currentCompany(), db::likeContains(edtPesq->text().toUpper())});
    q.Open();
}

std::optional<int> TfrmPesqDescricao::CodigoEscolhido() const
{
    db::Dataset &q = const_cast<TfrmPesqDescricao *>(this)->adoqryPesq();
    if (!q.Active() || q.IsEmpty())
        return std::nullopt;
    const int codigo = q.FieldByName(chave_).AsInteger();
    return codigo >= 1 ? std::optional<int>(codigo) : std::nullopt;
}

bool TfrmPesqDescricao::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == edtPesq || watched == dbgPesq) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == dbgPesq)
                escolhe();
            close();
            return true;
        }
    }
    return TfrmModeloPesq::eventFilter(watched, event);
}

TfrmPesqFabricante::TfrmPesqFabricante(db::Database &db, QWidget *parent)
    : TfrmPesqDescricao(db, u":: Pesquisar Fabricante ::"_s, u"CE_FABRICANTE"_s,
                        u"COD_FABRIC"_s, parent)
{
    setObjectName(u"TfrmPesqFabricante"_s);
}

TfrmPesqClasse::TfrmPesqClasse(db::Database &db, QWidget *parent)
    : TfrmPesqDescricao(db, u":: Pesquisar Classe ::"_s, u"CE_CLASSES"_s, u"COD_CLASSES"_s,
                        parent)
{
    setObjectName(u"TfrmPesqClasse"_s);
}

} // namespace tarvo
