#include "stock/ui/rptrel_ent_prod_s_movto.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "stock/entry_reports.h"
#include "stock/product_helpers.h"
#include "stock/ui/frmrptrel_prod_set_est.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::stock {

namespace {

QDateEdit *dateEdit(QWidget *parent, const QString &name)
{
    auto *edit = new QDateEdit(parent);
    edit->setObjectName(name);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return edit;
}

QComboBox *combo(QWidget *parent, const QString &name)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    return box;
}

void selectFirst(QComboBox *box)
{
    box->setCurrentIndex(box->count() > 0 ? 0 : -1);
}

} // namespace

TrptrelEntProdSMovto::TrptrelEntProdSMovto(db::Database &db, db::Dataset *tbProd, QWidget *parent)
    : TfrmTempRel(parent), db_(db), tbProd_(tbProd)
{
    setObjectName(QStringLiteral("rptrelEntProdSMovto"));
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    for (QWidget *w : {static_cast<QWidget *>(lblDtIni), static_cast<QWidget *>(lblDtFim),
                       static_cast<QWidget *>(mskDtIni), static_cast<QWidget *>(mskDtFim)})
        w->hide();

    cbbFilial = combo(body(), QStringLiteral("cbbFilial"));
    cbbFabricante = combo(body(), QStringLiteral("cbbFabricante"));
    cbbClasses = combo(body(), QStringLiteral("cbbClasses"));
    cbbSetEst = combo(body(), QStringLiteral("cbbSetEst"));

    edtCodProd = new QLineEdit(body());
    edtCodProd->setObjectName(QStringLiteral("edtCodProd"));
    edtCodProd->setMaximumWidth(110);
    btnPesqProd = new QToolButton(body());
    btnPesqProd->setObjectName(QStringLiteral("btnPesqProd"));
    btnPesqProd->setDefaultAction(actPesquisar);
    actPesquisar->setText(QStringLiteral("..."));
    edtProd = new QLineEdit(body());
    edtProd->setObjectName(QStringLiteral("edtProd"));
    edtProd->setReadOnly(true);
    auto *produto = new QHBoxLayout;
    produto->addWidget(edtCodProd);
    produto->addWidget(btnPesqProd);
    produto->addWidget(edtProd, 1);

    edtPercVenda = new QLineEdit(body());
    edtPercVenda->setObjectName(QStringLiteral("edtPercVenda"));
    // Digits and the decimal comma only (backspace still edits).
    edtPercVenda->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9,]*")), edtPercVenda));
    edtPercVenda->setMaximumWidth(80);
    auto *perc = new QHBoxLayout;
    perc->addWidget(new QLabel(QStringLiteral("Até"), body()));
    perc->addWidget(edtPercVenda);
    perc->addStretch();

    wwdtpIni = dateEdit(body(), QStringLiteral("wwdtpIni"));
    wwdtpFim = dateEdit(body(), QStringLiteral("wwdtpFim"));
    auto *periodo = new QHBoxLayout;
    periodo->addWidget(wwdtpIni);
    periodo->addWidget(new QLabel(QStringLiteral("à"), body()));
    periodo->addWidget(wwdtpFim);
    periodo->addStretch();

    auto *ordem = new QGroupBox(QStringLiteral("Ordem"), body());
    wwrdgOrdem = new QButtonGroup(this);
    wwrdgOrdem->setObjectName(QStringLiteral("wwrdgOrdem"));
    auto *ordemRow = new QHBoxLayout(ordem);
    const QStringList ordens{QStringLiteral("% Venda"), QStringLiteral("Quantidade Entrada"),
                             QStringLiteral("Quantidade Saída"), QStringLiteral("Alfabética")};
    for (int i = 0; i < ordens.size(); ++i) {
        auto *button = new QRadioButton(ordens.at(i), ordem);
        wwrdgOrdem->addButton(button, i);
        ordemRow->addWidget(button);
    }
    wwrdgOrdem->button(0)->setChecked(true);

    bttFunc = new QPushButton(QStringLiteral("?"), body());
    bttFunc->setObjectName(QStringLiteral("bttFunc"));
    bttFunc->setToolTip(QStringLiteral("Funcionalidade"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Filial"), cbbFilial);
    form->addRow(QStringLiteral("Fabricante"), cbbFabricante);
    form->addRow(QStringLiteral("Classe"), cbbClasses);
    form->addRow(QStringLiteral("Setor"), cbbSetEst);
    form->addRow(QStringLiteral("Produto"), produto);
    form->addRow(QStringLiteral("% de Venda"), perc);
    form->addRow(QStringLiteral("Período"), periodo);
    auto *layout = new QVBoxLayout(body());
    layout->addLayout(form);
    layout->addWidget(ordem);
    auto *funcRow = new QHBoxLayout;
    funcRow->addStretch();
    funcRow->addWidget(bttFunc);
    layout->addLayout(funcRow);

    connect(edtCodProd, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { edtCodProdExit(); }); });
    connect(actPesquisar, &QAction::triggered, this,
            [this] { ui::guarded([this] { actPesquisarExecute(); }); });
    connect(bttFunc, &QPushButton::clicked, this, [this] { bttFuncClick(); });
    ui::registraInstanciaUnica(QStringLiteral("TrptrelEntProdSMovto"), this);
}

TrptrelEntProdSMovto::~TrptrelEntProdSMovto()
{
    ui::retiraInstanciaUnica(QStringLiteral("TrptrelEntProdSMovto"), this);
}

QString TrptrelEntProdSMovto::Caption()
{
    return QStringLiteral(":: Entradas X Produtos sem Movto ::");
}

TrptrelEntProdSMovto *TrptrelEntProdSMovto::instance()
{
    return ui::instanciaUnica<TrptrelEntProdSMovto>(QStringLiteral("TrptrelEntProdSMovto"));
}

void TrptrelEntProdSMovto::showEvent(QShowEvent *event)
{
    TfrmTempRel::showEvent(event);
    stbPainel1->setText(QStringLiteral("UR_rptrelEntProdSMovto"));
    if (!event->spontaneous())
        ui::guarded([this] { FormShow(); });
}

bool TrptrelEntProdSMovto::event(QEvent *event)
{
    // Only a choice the lookup reported is read here, so a focus return changes nothing.
    if (event->type() == QEvent::WindowActivate)
        ui::guarded([this] { FormActivate(); });
    return TfrmTempRel::event(event);
}

void TrptrelEntProdSMovto::FormShow()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    const int company = db::currentCompany();
    const app::LookupScope scope = app::lookupScope(db_, company, user.userCode);
    PreencheComboFiliais(db_, scope, true, cbbFilial);
    PreencheComboFabricantes(db_, scope, true, cbbFabricante);
    PreencheComboClasses(db_, scope, true, cbbClasses);
    cbbSetEst->clear();
    cbbSetEst->addItem(QStringLiteral("000-TODOS"));
    cbbSetEst->addItems(setoresEstoqueCombo(db_, company));
    for (QComboBox *box : {cbbFilial, cbbFabricante, cbbClasses, cbbSetEst})
        selectFirst(box);
    wwdtpIni->setDate(QDate::currentDate());
    wwdtpFim->setDate(QDate::currentDate());
}

QVariant TrptrelEntProdSMovto::descricaoProduto(const QString &code)
{
    const int company = db::currentCompany();
    const std::optional<QString> descricao =
        app::DescricaoProduto(db_, company, RetornaCodigoProdutoInterno(db_, company, code));
    return descricao && !descricao->isNull() ? QVariant(*descricao) : QVariant();
}

void TrptrelEntProdSMovto::edtCodProdExit()
{
    const QString code = edtCodProd->text().trimmed();
    if (code.isEmpty()) {
        edtProd->clear();
        return;
    }
    const QVariant description = descricaoProduto(code);
    if (!description.isValid() || description.isNull()) {
        MensagemSistema(QStringLiteral("Produto não cadastrado"), QStringLiteral("I"));
        edtProd->clear();
        edtCodProd->setFocus();
        return;
    }
    edtProd->setText(description.toString().trimmed());
}

void TrptrelEntProdSMovto::actPesquisarExecute()
{
    produtoEscolhido = false;
    if (abrePesquisaProduto) {
        abrePesquisaProduto();
        return;
    }
    QWidget *lookup = CriaFormPorNome(QStringLiteral("TF_tabProd"));
    if (!lookup) {
        MensagemSistema(QStringLiteral("Rotina ainda não disponível"), QStringLiteral("I"));
        return;
    }
    lookup->setProperty("Filial", codigoItemCombo(cbbFilial->currentText()));
    connect(lookup, SIGNAL(ProdutoSelecionado(int)), this, SLOT(produtoEscolhidoNaPesquisa(int)));
    lookup->setAttribute(Qt::WA_DeleteOnClose);
    lookup->move(10, 0);
    lookup->show();
}

void TrptrelEntProdSMovto::produtoEscolhidoNaPesquisa(int)
{
    produtoEscolhido = true;
    // In the MDI area the window is not always told it became active again.
    ui::guarded([this] { FormActivate(); });
}

void TrptrelEntProdSMovto::FormActivate()
{
    if (!produtoEscolhido || !tbProd_ || !tbProd_->Active() || tbProd_->IsEmpty())
        return;
    produtoEscolhido = false;
    edtCodProd->setText(RetornaCodigoProdutoExibicao(
        db_, db::currentCompany(), tbProd_->FieldByName(QStringLiteral("COD_PROD")).AsInteger()));
    edtProd->setText(tbProd_->FieldByName(QStringLiteral("DESCRICAO")).AsString().trimmed());
}

void TrptrelEntProdSMovto::bttFuncClick()
{
    MensagemSistema(FuncionalidadeEntProdSMovto(), QStringLiteral("I"));
}

bool TrptrelEntProdSMovto::actImprimirExecute()
{
    if (!TfrmTempRel::actImprimirExecute())
        return false;
    const QDate first = wwdtpIni->date();
    const QDate last = wwdtpFim->date();
    bool printed = false;
    if (last < first) {
        MensagemSistema(QStringLiteral("Data inicial maior que a final!"), QStringLiteral("I"));
        wwdtpFim->setFocus();
    } else if (edtPercVenda->text().trimmed().isEmpty()) {
        MensagemSistema(QStringLiteral("Informe o percentual de limite de venda realizado"),
                        QStringLiteral("I"));
        edtPercVenda->setFocus();
    } else if (const QString typed = edtCodProd->text().trimmed();
               !typed.isEmpty() && descricaoProduto(typed).isNull()) {
        // An unknown code would read as no filter and print every product.
        MensagemSistema(QStringLiteral("Produto não cadastrado"), QStringLiteral("I"));
        edtCodProd->setFocus();
    } else {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            const int company = db::currentCompany();
            const double perc = ArredondaValor(TextoParaValor(edtPercVenda->text().trimmed()), 2);
            const QString code = edtCodProd->text().trimmed();
            const db::RowSet rows =
                consulta(db_,
                         {.PCOD_EMP = company,
                          .PCOD_DIV = codigoItemCombo(cbbFilial->currentText()),
                          .PDATA_INI = first,
                          .PDATA_FIM = last,
                          .PFABRIC = codigoItemCombo(cbbFabricante->currentText()),
                          .PCLASSE = codigoItemCombo(cbbClasses->currentText()),
                          .PSETOR = codigoItemCombo(cbbSetEst->currentText()),
                          .PCOD_PROD =
                              code.isEmpty() ? 0 : RetornaCodigoProdutoInterno(db_, company, code),
                          .PERC_VDA = perc,
                          .PORDEM = wwrdgOrdem->checkedId()})
                    .rows;
            EntProdSMovtoLabels labels;
            labels.ordem = wwrdgOrdem->checkedButton()->text();
            labels.inicial = first;
            labels.final_ = last;
            labels.filial = cbbFilial->currentText();
            labels.classe = cbbClasses->currentText();
            labels.fabricante = cbbFabricante->currentText();
            labels.setor = cbbSetEst->currentText();
            labels.percVenda = perc;
            labels.emissao = QDateTime::currentDateTime();
            report::ShowPreview(ImprimeEntProdSMovto(rows, labels), Caption(), this);
            printed = true;
        } catch (const std::exception &e) {
            MessageRequest box;
            box.caption = QApplication::applicationName();
            box.text = QStringLiteral("Erro: ") + QString::fromUtf8(e.what());
            box.buttons = {MessageButton::Ok};
            messagePresenter().present(box);
        }
        QApplication::restoreOverrideCursor();
    }
    stbPainel0->clear();
    repaint();
    return printed;
}

} // namespace tarvo::stock
