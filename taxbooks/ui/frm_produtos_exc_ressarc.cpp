#include "taxbooks/ui/frm_produtos_exc_ressarc.h"

#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/tarvo_application.h"
#include "invoicing/ui/pesquisas_cadastro.h"
#include "taxbooks/ressarcimento_st_exclusoes.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableView>

namespace tarvo::taxbooks {

using namespace Qt::StringLiterals;

namespace {

// The clerk left the field (tab, click, shortcut); a window closing or another window taking
// the focus is no leaving.
bool saidaDoCampo(Qt::FocusReason r)
{
    return r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::MouseFocusReason ||
           r == Qt::ShortcutFocusReason;
}

} // namespace

TfrmProdutosExcRessarc::TfrmProdutosExcRessarc(QWidget *parent)
    : TfrmProdutosExcRessarc(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmProdutosExcRessarc::TfrmProdutosExcRessarc(db::Database &db, QWidget *parent)
    : TfrmTempManut(parent), adodtsExcluidos(&db)
{
    setObjectName(u"frmProdutosExcRessarc"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Caption());
    pesquisaProduto = [this](QWidget *pai) {
        return invoicing::PesquisaProdutoCadastro(*adodtsExcluidos.database(), 0, pai);
    };
    rdbOpc1->setText(u"Código"_s);
    rdbOpc2->setText(u"Descrição"_s);
    rdbOpc3->hide();
    rdbOpc2->setChecked(true);
    ckbSYSPorSemelhanca->setChecked(true);
    const ConsultaExcluidos c =
        ConsultaProdutosExcluidos(db::currentCompany(), false, false, QString(), false);
    adodtsExcluidos.setSql(c.sql);
    adodtsExcluidos.setParams(c.params);
    setDataset(&adodtsExcluidos);
    model()->setColumns({{u"COD_PROD"_s, u"Código"_s}, {u"DESCRICAO"_s, u"Descrição"_s}});
    montaDetalhe();
    for (QRadioButton *b : {rdbOpc1, rdbOpc2})
        connect(b, &QRadioButton::clicked, this, [this] {
            ui::guarded([this] {
                // With "Código" only digits reach the search line; the list follows the option.
                edtTxtPesquisa->setValidator(
                    rdbOpc1->isChecked() ? new QRegularExpressionValidator(
                                               QRegularExpression(u"\\d*"_s), edtTxtPesquisa)
                                         : nullptr);
                edtTxtPesquisa->clear();
                edtTxtPesquisa->setFocus();
                Pesquisar(false);
            });
        });
    rebindAction(actNovo, &TfrmProdutosExcRessarc::actNovoExecute);
    rebindAction(actAlterar, &TfrmProdutosExcRessarc::actAlterarExecute);
    rebindAction(actSalvar, &TfrmProdutosExcRessarc::actSalvarExecute);
    rebindAction(actExcluir, &TfrmProdutosExcRessarc::actExcluirExecute);
    disconnect(ckbTodosRegistros, &QCheckBox::clicked, this, nullptr);
    connect(ckbTodosRegistros, &QCheckBox::clicked, this, [this] {
        ui::guarded([this] {
            ckbTodosRegistrosClick();
            if (ckbTodosRegistros->isChecked())
                Pesquisar(false);
        });
    });
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this] {
        if (pgcPrincipal->currentWidget() == tbsDetalhe && !editando())
            ui::guarded([this] { CarregaProduto(codigoAtual()); });
    });
}

TfrmProdutosExcRessarc::~TfrmProdutosExcRessarc()
{
    dbGridMain->setModel(nullptr);
}

QString TfrmProdutosExcRessarc::Caption()
{
    return u":: Produtos Excluídos ::"_s;
}

void TfrmProdutosExcRessarc::montaDetalhe()
{
    auto *grade = new QGridLayout(tbsDetalhe);
    edtCodProd = new QLineEdit(tbsDetalhe);
    edtCodProd->setObjectName(u"edtCodProd"_s);
    edtCodProd->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"\\d{0,9}"_s), edtCodProd));
    edtCodProd->setMaximumWidth(100);
    edtCodProd->setReadOnly(true);
    edtCodProd->installEventFilter(this);
    edtDescricao = new QLineEdit(tbsDetalhe);
    edtDescricao->setObjectName(u"edtDescricao"_s);
    edtDescricao->setReadOnly(true);
    edtDescricao->setFocusPolicy(Qt::NoFocus);
    btnPesquisaProduto = new QPushButton(u"Pesquisar"_s, tbsDetalhe);
    btnPesquisaProduto->setObjectName(u"btnPesquisaProduto"_s);
    grade->addWidget(new QLabel(u"Produto"_s, tbsDetalhe), 0, 0);
    grade->addWidget(edtCodProd, 0, 1);
    grade->addWidget(edtDescricao, 0, 2);
    grade->addWidget(btnPesquisaProduto, 0, 3);
    grade->setColumnStretch(2, 1);
    grade->setRowStretch(1, 1);
    connect(btnPesquisaProduto, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { actPesquisarProdutoExecute(); }); });
}

bool TfrmProdutosExcRessarc::editando() const
{
    return adodtsExcluidos.State() == db::DatasetState::Insert ||
           adodtsExcluidos.State() == db::DatasetState::Edit;
}

int TfrmProdutosExcRessarc::codigoAtual() const
{
    if (!adodtsExcluidos.Active() || adodtsExcluidos.IsEmpty())
        return 0;
    return adodtsExcluidos.FieldByName(u"COD_PROD"_s).AsInteger();
}

void TfrmProdutosExcRessarc::FormShow()
{
    setRoutine(u"Ressarcimentos"_s, 1, 4);
    TfrmTempManut::FormShow();
    Pesquisar(false);
}

void TfrmProdutosExcRessarc::Pesquisar(bool filtrado)
{
    const ConsultaExcluidos c =
        ConsultaProdutosExcluidos(db::currentCompany(), filtrado, rdbOpc1->isChecked(),
                                  edtTxtPesquisa->text(), ckbPorSemelhanca->isChecked());
    adodtsExcluidos.Close();
    adodtsExcluidos.setSql(c.sql);
    adodtsExcluidos.setParams(c.params);
    adodtsExcluidos.Open();
}

bool TfrmProdutosExcRessarc::CarregaProduto(int codProd)
{
    edtCodProd->setText(codProd > 0 ? QString::number(codProd) : QString());
    const auto descricao = codProd > 0 ? DescricaoProdutoRessarc(*adodtsExcluidos.database(),
                                                                 db::currentCompany(), codProd)
                                       : std::nullopt;
    edtDescricao->setText(descricao.value_or(QString()));
    if (codProd > 0 && !descricao) {
        MensagemSistema(u"Produto não cadastrado!"_s, u"I"_s);
        edtCodProd->setFocus();
        return false;
    }
    return true;
}

bool TfrmProdutosExcRessarc::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtCodProd && editando()) {
        if (event->type() == QEvent::FocusIn && edtCodProd->text().toInt() == 0)
            edtDescricao->clear();
        // Leaving the code loads its product, or searches for one when it is empty; going to
        // the search button leaves that to the button.
        if (event->type() == QEvent::FocusOut &&
            saidaDoCampo(static_cast<QFocusEvent *>(event)->reason()) &&
            QApplication::focusWidget() != btnPesquisaProduto) {
            ui::guarded([this] {
                if (edtCodProd->text().trimmed().isEmpty())
                    actPesquisarProdutoExecute();
                else
                    CarregaProduto(edtCodProd->text().toInt());
            });
        }
    }
    return TfrmTempManut::eventFilter(watched, event);
}

void TfrmProdutosExcRessarc::actPesquisarProdutoExecute()
{
    if (!editando())
        return;
    const int escolhido = pesquisaProduto ? pesquisaProduto(this) : 0;
    if (escolhido > 0)
        CarregaProduto(escolhido);
    else
        edtCodProd->setFocus();
}

void TfrmProdutosExcRessarc::actNovoExecute()
{
    TfrmTempManut::actNovoExecute();
    if (adodtsExcluidos.State() != db::DatasetState::Insert)
        return;
    codOriginal_.reset();
    edtCodProd->setReadOnly(false);
    edtCodProd->clear();
    edtDescricao->clear();
    edtCodProd->setFocus();
}

void TfrmProdutosExcRessarc::actAlterarExecute()
{
    const int codigo = codigoAtual();
    TfrmTempManut::actAlterarExecute();
    if (adodtsExcluidos.State() != db::DatasetState::Edit)
        return;
    codOriginal_ = codigo;
    edtCodProd->setReadOnly(false);
    CarregaProduto(codigo);
    edtCodProd->setFocus();
}

void TfrmProdutosExcRessarc::voltaLista()
{
    if (editando())
        adodtsExcluidos.Cancel();
    codOriginal_.reset();
    edtCodProd->setReadOnly(true);
    Pesquisar(false);
    pgcPrincipal->blockSignals(true);
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    pgcPrincipal->blockSignals(false);
    SetBrowseMode(true);
    dbGridMain->setEnabled(true);
}

void TfrmProdutosExcRessarc::actSalvarExecute()
{
    if (!editando())
        return;
    db::Database &db = *adodtsExcluidos.database();
    const int empresa = db::currentCompany();
    const int codigo = edtCodProd->text().toInt();
    // The row itself never counts against its own save, and another company's never at all.
    if (const auto recusa = RecusaProdutoExcluido(db, empresa, codigo, codOriginal_)) {
        MensagemSistema(*recusa, u"I"_s);
        edtCodProd->setFocus();
        return;
    }
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    app::exigeDireito(db, empresa, user.userCode, sistema(), menu(), item(),
                      codOriginal_ ? app::Direito::Alterar : app::Direito::Incluir);
    SalvaProdutoExcluido(db, empresa, codigo, codOriginal_);
    voltaLista();
    adodtsExcluidos.Locate(u"COD_PROD"_s, codigo);
    setStatus(u"Gravado"_s);
}

void TfrmProdutosExcRessarc::actExcluirExecute()
{
    const int codigo = codigoAtual();
    if (codigo <= 0 || editando())
        return;
    if (!ConfirmacaoSistema(u"Deseja realmente excluir este registro?"_s, u"S"_s))
        return;
    db::Database &db = *adodtsExcluidos.database();
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    app::exigeDireito(db, db::currentCompany(), user.userCode, sistema(), menu(), item(),
                      app::Direito::Excluir);
    ExcluiProdutoExcluido(db, db::currentCompany(), codigo);
    Pesquisar(false);
    setStatus(u"Excluído"_s);
}

} // namespace tarvo::taxbooks
