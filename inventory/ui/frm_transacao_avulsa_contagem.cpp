#include "inventory/ui/frm_transacao_avulsa_contagem.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/tarvo_application.h"
#include "inventory/count_transaction_search.h"

#include <QAction>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::inventory {

namespace {

QLineEdit *readOnlyEdit(const QString &name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    return edit;
}

QTableView *grid(const QString &name, db::DatasetModel *model, QWidget *parent)
{
    auto *view = new QTableView(parent);
    view->setObjectName(name);
    view->setModel(model);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->verticalHeader()->hide();
    return view;
}

} // namespace

TfrmTransacaoAvulsaContagem::TfrmTransacaoAvulsaContagem(db::Database &db, QWidget *parent)
    : QWidget(parent), db_(db), header_(std::make_unique<db::Dataset>(db)),
      items_(std::make_unique<db::Dataset>(db))
{
    setObjectName(QStringLiteral("frmTransacaoAvulsaContagem"));
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    header_->setName(QStringLiteral("adodtsTransacaoAvulsaEstoque"));
    items_->setName(QStringLiteral("adodtsTransacaoAvulsaEstoqueItem"));
    headerModel_ = new db::DatasetModel(header_.get(), this);
    headerModel_->setReadOnly(true);
    itemsModel_ = new db::DatasetModel(items_.get(), this);
    itemsModel_->setReadOnly(true);

    tlbPrincipal = new QToolBar(this);
    tlbPrincipal->setObjectName(QStringLiteral("tlbPrincipal"));
    QAction *search = tlbPrincipal->addAction(QStringLiteral("Pesquisar"));
    search->setObjectName(QStringLiteral("actPesquisar"));
    connect(search, &QAction::triggered, this,
            [this] { ui::guarded([this] { PesquisaTransacoes(true); }); });
    QAction *closing = tlbPrincipal->addAction(QStringLiteral("Fechar"));
    closing->setObjectName(QStringLiteral("actFechar"));
    connect(closing, &QAction::triggered, this, &QWidget::close);

    pgcPrincipal = new QTabWidget(this);
    pgcPrincipal->setObjectName(QStringLiteral("pgcPrincipal"));

    // Page 0: the search.
    auto *searchPage = new QWidget(pgcPrincipal);
    rdbOpc1 = new QRadioButton(QStringLiteral("Código"), searchPage);
    rdbOpc1->setObjectName(QStringLiteral("rdbOpc1"));
    rdbOpc1->setChecked(true);
    rdbOpc2 = new QRadioButton(QStringLiteral("Filial"), searchPage);
    rdbOpc2->setObjectName(QStringLiteral("rdbOpc2"));
    chkSemelhanca = new QCheckBox(QStringLiteral("Semelhança"), searchPage);
    chkSemelhanca->setObjectName(QStringLiteral("chkSemelhanca"));
    edtTxtPesquisa = new QLineEdit(searchPage);
    edtTxtPesquisa->setObjectName(QStringLiteral("edtTxtPesquisa"));
    connect(edtTxtPesquisa, &QLineEdit::returnPressed, this,
            [this] { ui::guarded([this] { PesquisaTransacoes(true); }); });
    grdPesquisa = grid(QStringLiteral("grdPesquisa"), headerModel_, searchPage);
    connect(grdPesquisa, &QTableView::doubleClicked, this,
            [this] { pgcPrincipal->setCurrentIndex(1); });
    auto *options = new QHBoxLayout;
    options->addWidget(rdbOpc1);
    options->addWidget(rdbOpc2);
    options->addWidget(chkSemelhanca);
    options->addWidget(edtTxtPesquisa, 1);
    auto *searchLayout = new QVBoxLayout(searchPage);
    searchLayout->addLayout(options);
    searchLayout->addWidget(grdPesquisa, 1);
    pgcPrincipal->addTab(searchPage, QStringLiteral("Pesquisa"));

    // Page 1: the count, read only.
    auto *detailPage = new QWidget(pgcPrincipal);
    edtCodLanc = readOnlyEdit(QStringLiteral("edtCodLanc"), detailPage);
    edtFilial = readOnlyEdit(QStringLiteral("edtFilial"), detailPage);
    edtData = readOnlyEdit(QStringLiteral("edtData"), detailPage);
    edtSituacao = readOnlyEdit(QStringLiteral("edtSituacao"), detailPage);
    edtObservacao = readOnlyEdit(QStringLiteral("edtObservacao"), detailPage);
    grdItens = grid(QStringLiteral("grdItens"), itemsModel_, detailPage);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Código"), edtCodLanc);
    form->addRow(QStringLiteral("Filial"), edtFilial);
    form->addRow(QStringLiteral("Data"), edtData);
    form->addRow(QStringLiteral("Situação"), edtSituacao);
    form->addRow(QStringLiteral("Observação"), edtObservacao);
    auto *detailLayout = new QVBoxLayout(detailPage);
    detailLayout->addLayout(form);
    detailLayout->addWidget(grdItens, 1);
    pgcPrincipal->addTab(detailPage, QStringLiteral("Dados"));
    connect(pgcPrincipal, &QTabWidget::currentChanged, this,
            [this] { ui::guarded([this] { pgcPrincipalChange(); }); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tlbPrincipal);
    layout->addWidget(pgcPrincipal, 1);
}

TfrmTransacaoAvulsaContagem::~TfrmTransacaoAvulsaContagem()
{
    // The models observe the datasets: they go first.
    delete headerModel_;
    delete itemsModel_;
}

QString TfrmTransacaoAvulsaContagem::Caption()
{
    return QStringLiteral(":: Transações Estoque - Contagem ::");
}

void TfrmTransacaoAvulsaContagem::PesquisaTransacoes(bool comCondicao)
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    CriterioContagem criterio;
    criterio.porCodigo = rdbOpc1->isChecked();
    criterio.semelhanca = chkSemelhanca->isChecked();
    criterio.texto = edtTxtPesquisa->text();
    try {
        PesquisaContagens(*header_, db::currentCompany(), user.userCode,
                          comCondicao ? &criterio : nullptr);
    } catch (const std::exception &e) {
        MensagemSistema(QStringLiteral("ERRO ao pesquisar registros!\rMsg.Original: ") +
                            QString::fromUtf8(e.what()),
                        QStringLiteral("E"));
    }
}

void TfrmTransacaoAvulsaContagem::pgcPrincipalChange()
{
    if (pgcPrincipal->currentIndex() != 1)
        return;
    const bool found = header_->Active() && !header_->IsEmpty();
    const auto text = [this, found](const char *field) {
        return found ? header_->FieldByName(QString::fromLatin1(field)).AsString().trimmed()
                     : QString();
    };
    edtCodLanc->setText(text("COD_LANC"));
    edtFilial->setText(text("COD_DIV"));
    edtData->setText(found ? header_->FieldByName(QStringLiteral("DATA"))
                                 .AsDateTime()
                                 .toString(QStringLiteral("dd/MM/yyyy"))
                           : QString());
    const QString status = text("CE_STATUS");
    edtSituacao->setText(!found                         ? QString()
                         : status == QLatin1String("1") ? QStringLiteral("Processado")
                                                        : QStringLiteral("Cadastrado"));
    edtObservacao->setText(text("OBSERVACAO"));
    if (found)
        CarregaItensContagem(*items_, db::currentCompany(),
                             header_->FieldByName(QStringLiteral("COD_LANC")).AsInteger());
    else
        items_->Close();
}

} // namespace tarvo::inventory
