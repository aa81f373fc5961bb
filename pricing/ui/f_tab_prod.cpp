#include "pricing/ui/f_tab_prod.h"

#include "framework/core/messages.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/tarvo_application.h"
#include "stock/tdm_est.h"
#include "stock/ui/stock_windows.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::pricing {

TF_tabProd *F_tabProd = nullptr;
bool ProdutoEscolhidoTabProd = false;

namespace {

using ui::guarded;

bool isEnter(QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

TF_tabProd::TF_tabProd(stock::Tdm_est *est, QWidget *parent) : QWidget(parent)
{
    if (!est)
        est = stock::programStockModule();
    if (!est) {
        proprio_ = std::make_unique<stock::Tdm_est>(db::TRyApplicationContext::ADOConnection());
        est = proprio_.get();
    }
    est_ = est;
    setObjectName(QStringLiteral("F_tabProd"));
    setWindowTitle(QStringLiteral(":: Consulta de Produtos ::"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto *layout = new QVBoxLayout(this);
    auto *search = new QHBoxLayout;
    rdbDescricao = new QRadioButton(QString::fromUtf8("Descrição"), this);
    rdbDescricao->setObjectName(QStringLiteral("rdbDescricao"));
    rdbDescricao->setChecked(true);
    rdbCodigo = new QRadioButton(QString::fromUtf8("Código"), this);
    rdbCodigo->setObjectName(QStringLiteral("rdbCodigo"));
    edtPesquisa = new QLineEdit(this);
    edtPesquisa->setObjectName(QStringLiteral("edtPesquisa"));
    search->addWidget(rdbDescricao);
    search->addWidget(rdbCodigo);
    search->addWidget(edtPesquisa, 1);
    layout->addLayout(search);
    grdProdutos = new QTableView(this);
    grdProdutos->setObjectName(QStringLiteral("grdProdutos"));
    grdProdutos->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdProdutos->setSelectionMode(QAbstractItemView::SingleSelection);
    grdProdutos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    model_ = new db::DatasetModel(&est_->tbProd, this);
    model_->setReadOnly(true);
    grdProdutos->setModel(model_);
    layout->addWidget(grdProdutos, 1);

    connect(edtPesquisa, &QLineEdit::textEdited, this, [this] { guarded([this] { Pesquisa(); }); });
    connect(grdProdutos, &QTableView::clicked, this, [this](const QModelIndex &index) {
        guarded([this, index] {
            if (est_->tbProd.Active() && index.isValid())
                est_->tbProd.SetRecNo(index.row() + 1);
        });
    });
    edtPesquisa->installEventFilter(this);
    grdProdutos->installEventFilter(this);
    if (!F_tabProd)
        F_tabProd = this;
}

TF_tabProd::~TF_tabProd()
{
    model_->setDataset(nullptr);
    if (est_->TabProdAberto && F_tabProd == this)
        est_->TabProdAberto = nullptr;
    if (F_tabProd == this)
        F_tabProd = nullptr;
}

void TF_tabProd::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        guarded([this] { FormShow(); });
}

void TF_tabProd::closeEvent(QCloseEvent *event)
{
    if (F_tabProd == this)
        F_tabProd = nullptr;
    event->accept();
}

void TF_tabProd::FormShow()
{
    ProdutoEscolhidoTabProd = false;
    est_->TabProdAberto = [] { return F_tabProd != nullptr; };
    edtPesquisa->setFocus();
}

void TF_tabProd::Pesquisa()
{
    db::Dataset &prod = est_->tbProd;
    const QString text = edtPesquisa->text().trimmed();
    QString sql = QStringLiteral("SELECT * FROM CE_PRODUTOS WHERE COD_EMP = :EMPRESA_ATUAL");
    QVariant value;
    if (rdbCodigo->isChecked()) {
        bool ok = false;
        const int code = text.toInt(&ok);
        sql += QStringLiteral(" AND COD_PROD = :TEXTO");
        value = ok ? code : -1;
    } else {
        sql += QStringLiteral(" AND UPPER(DESCRICAO) LIKE :TEXTO");
        value = text.toUpper() + QStringLiteral("%");
    }
    if (Filial > 0)
        sql += QStringLiteral(" AND COD_PROD IN (SELECT COD_PROD FROM CE_ESTOQUEFILIAL"
                              " WHERE COD_EMP = :EMPRESA_ATUAL AND COD_FIL = :FILIAL)");
    sql += rdbCodigo->isChecked() ? QStringLiteral(" ORDER BY COD_PROD")
                                  : QStringLiteral(" ORDER BY DESCRICAO");
    prod.Close();
    prod.setSql(sql);
    prod.ParamByName(QStringLiteral("TEXTO")).SetValue(value);
    if (Filial > 0)
        prod.ParamByName(QStringLiteral("FILIAL")).SetValue(Filial);
    prod.Open();
}

void TF_tabProd::Escolhe()
{
    db::Dataset &prod = est_->tbProd;
    if (!prod.Active() || prod.IsEmpty())
        return;
    ProdutoEscolhidoTabProd = true;
    const int code = prod.FieldByName(QStringLiteral("COD_PROD")).AsInteger();
    Q_EMIT ProdutoSelecionado(code);
    close();
}

bool TF_tabProd::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == edtPesquisa || watched == grdProdutos) && isEnter(event)) {
        guarded([this] { Escolhe(); });
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tarvo::pricing
