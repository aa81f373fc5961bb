#include "stock/ui/frm_ajuste_manual_validade.h"

#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::stock {

namespace {

using ui::guarded;

QString qtd(double value)
{
    return formatFloat(value, 3);
}

// "1.234,500" as shown, or "2.5" as typed; blank reads 0.
double leNumero(const QString &text)
{
    return ValorDigitado(text).value_or(0);
}

QString dataTexto(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yy")) : QString();
}

QString dataHoraTexto(const QDateTime &d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) : QString();
}

QLineEdit *edit(QWidget *parent, const char *name, bool readOnly = false)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(readOnly);
    return e;
}

QLineEdit *dateEdit(QWidget *parent, const char *name)
{
    QLineEdit *e = edit(parent, name);
    e->setInputMask(QStringLiteral("99/99/99;_"));
    return e;
}

} // namespace

TfrmAjusteManualValidade::TfrmAjusteManualValidade(db::Database &db, QWidget *parent)
    : ui::TfrmTempManut(parent), db_(db), lista_(db)
{
    setObjectName(QStringLiteral("frmAjusteManualValidade"));
    setWindowTitle(QStringLiteral(":: Ajuste Manual de Validade ::"));
    setRoutine(QStringLiteral("Estoques"), 8, 1);
    ckbSYSValidarCamposObrigatorios->setChecked(true);
    ckbSYSFechaDataSet->setChecked(true);
    ckbSYSBatchOpt->setChecked(true);
    rdbOpc1->setText(QStringLiteral("Núm. Lote"));
    rdbOpc2->setText(QStringLiteral("Lançamento"));
    rdbOpc3->setText(QStringLiteral("Data de Validade"));
    rdbOpc1->setChecked(true);
    rdbOpc4 = new QRadioButton(QStringLiteral("Produto"), pnlPesquisa);
    rdbOpc4->setObjectName(QStringLiteral("rdbOpc4"));
    if (QLayout *l = pnlPesquisa->layout())
        l->addWidget(rdbOpc4);
    lblDataBase = new QLabel(QStringLiteral("Data Base"), pnlPesquisa);
    edtDataBase = new QDateEdit(pnlPesquisa);
    edtDataBase->setObjectName(QStringLiteral("edtDataBase"));
    edtDataBase->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edtDataBase->setDate(QDate::currentDate());
    btnPesqData = new QPushButton(QStringLiteral("Pesquisar"), pnlPesquisa);
    btnPesqData->setObjectName(QStringLiteral("btnPesqData"));
    if (QLayout *l = pnlPesquisa->layout()) {
        l->addWidget(lblDataBase);
        l->addWidget(edtDataBase);
        l->addWidget(btnPesqData);
    }
    for (QWidget *w : {static_cast<QWidget *>(lblDataBase), static_cast<QWidget *>(edtDataBase),
                       static_cast<QWidget *>(btnPesqData)})
        w->setVisible(false);
    // Batch numbers, entries and products are numbers.
    edtTxtPesquisa->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), this));

    lista_.setName(QStringLiteral("adodtsValidade"));
    stock::PesquisaLotes(lista_, empresa(), PesquisaLote::NumLote, QString(), false, {}, false,
                         true, hoje());
    setDataset(&lista_);
    model()->setColumns(
        {{QStringLiteral("ID_LOTEVALIDADE"), QString::fromUtf8("Código")},
         {QStringLiteral("COD_PROD"), QStringLiteral("Produto")},
         {QStringLiteral("LANC"), QString::fromUtf8("Lançamento")},
         {QStringLiteral("NUM_LOTE"), QStringLiteral("Lote")},
         {QStringLiteral("DT_FABRICACAO"), QStringLiteral("Data Fabric.")},
         {QStringLiteral("DT_VALIDADE"), QStringLiteral("Data Validade")},
         {QStringLiteral("SLD_INICIAL"), QStringLiteral("Saldo Inicial")},
         {QStringLiteral("SAIDAS"), QString::fromUtf8("Saídas")},
         {QStringLiteral("SLD_FINAL"), QStringLiteral("Saldo Final")},
         {QStringLiteral("OBS"), QString::fromUtf8("Observação")},
         {QStringLiteral("USR_CADASTRO"), QString::fromUtf8("Usuário Cad.")},
         {QStringLiteral("DT_CADASTRO"), QStringLiteral("Data Cad.")},
         {QStringLiteral("USR_ALTERACAO"), QString::fromUtf8("Usuário Alt.")},
         {QStringLiteral("DT_ALTERACAO"), QStringLiteral("Data Alt.")},
         {QStringLiteral("DESC_TIPO_INCLUSAO"), QString::fromUtf8("Tipo Inclusão")},
         {QStringLiteral("LOTE_FORNECEDOR"), QStringLiteral("Lote Fornecedor")},
         {QStringLiteral("CLASSIF_PROD"), QString::fromUtf8("Classificação do Produto")}});
    buildDetail();
    rebindActions();

    for (QRadioButton *r : {rdbOpc1, rdbOpc2, rdbOpc3, rdbOpc4})
        connect(r, &QRadioButton::clicked, this, [this] { guarded([this] { rdbOpcaoClick(); }); });
    connect(btnPesqData, &QPushButton::clicked, this,
            [this] { guarded([this] { PesquisaLotes(); }); });
    connect(ckbTodosRegistros, &QCheckBox::clicked, this, [this](bool all) {
        guarded([this, all] {
            if (all) {
                stock::PesquisaLotes(lista_, empresa(), opcao(), QString(), false, {}, true);
            } else if (opcao() == PesquisaLote::DataValidade) {
                edtDataBase->setFocus();
            } else {
                edtTxtPesquisa->clear();
                edtTxtPesquisa->setFocus();
            }
        });
    });
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this] {
        guarded([this] {
            if (modo_ != Modo::Navegando)
                return;
            if (idAtual() > 0) {
                if (const auto l = CarregaLote(db_, empresa(), idAtual()))
                    mostraLote(*l);
            }
        });
    });
    ui::registraInstanciaUnica(QStringLiteral("TfrmAjusteManualValidade"), this);
}

TfrmAjusteManualValidade::~TfrmAjusteManualValidade()
{
    setDataset(nullptr);
    ui::retiraInstanciaUnica(QStringLiteral("TfrmAjusteManualValidade"), this);
}

void TfrmAjusteManualValidade::buildDetail()
{
    auto *layout = new QVBoxLayout(tbsDetalhe);
    auto *g = new QGridLayout;
    layout->addLayout(g);
    cbbFilial = new QComboBox(tbsDetalhe);
    cbbFilial->setObjectName(QStringLiteral("cbbFilial"));
    edtCodigo = edit(tbsDetalhe, "edtCodigo", true);
    edtLanc = edit(tbsDetalhe, "edtLanc");
    edtNumLote = edit(tbsDetalhe, "edtNumLote");
    edtCodProd = edit(tbsDetalhe, "edtCodProd");
    btnConsultaProd = new QPushButton(QStringLiteral("..."), tbsDetalhe);
    btnConsultaProd->setObjectName(QStringLiteral("btnConsultaProd"));
    edtDescProd = edit(tbsDetalhe, "edtDescProd", true);
    edtDtFabricacao = dateEdit(tbsDetalhe, "edtDtFabricacao");
    edtDtValidade = dateEdit(tbsDetalhe, "edtDtValidade");
    edtSldInicial = edit(tbsDetalhe, "edtSldInicial");
    edtSaidas = edit(tbsDetalhe, "edtSaidas");
    edtSldFinal = edit(tbsDetalhe, "edtSldFinal", true);
    edtObs = edit(tbsDetalhe, "edtObs");
    edtObs->setMaxLength(50);
    edtLoteFornecedor = edit(tbsDetalhe, "edtLoteFornecedor");
    edtLoteFornecedor->setMaxLength(200);
    edtClassifProd = edit(tbsDetalhe, "edtClassifProd");
    edtClassifProd->setMaxLength(200);
    const auto row = [this, g](int r, int c, const char *caption, QWidget *w) {
        g->addWidget(new QLabel(QString::fromUtf8(caption), tbsDetalhe), r, c);
        g->addWidget(w, r, c + 1);
    };
    row(0, 0, "Filial", cbbFilial);
    row(0, 2, "Código", edtCodigo);
    row(1, 0, "Lançamento", edtLanc);
    row(1, 2, "Núm. Lote", edtNumLote);
    row(2, 0, "Produto", edtCodProd);
    g->addWidget(btnConsultaProd, 2, 2);
    g->addWidget(edtDescProd, 2, 3);
    row(3, 0, "Dt.Fabricação", edtDtFabricacao);
    row(3, 2, "Dt.Validade", edtDtValidade);
    row(4, 0, "Saldo Inicial", edtSldInicial);
    row(4, 2, "Saídas", edtSaidas);
    row(5, 0, "Saldo Final", edtSldFinal);
    row(5, 2, "Observação", edtObs);
    row(6, 0, "Lote Fornecedor /\nLote Produção", edtLoteFornecedor);
    row(6, 2, "Classificação do Produto", edtClassifProd);

    grbRegistros = new QGroupBox(QStringLiteral("Registros"), tbsDetalhe);
    grbRegistros->setObjectName(QStringLiteral("grbRegistros"));
    layout->addWidget(grbRegistros);
    auto *r = new QGridLayout(grbRegistros);
    edtDtCadastro = edit(grbRegistros, "edtDtCadastro", true);
    edtUsrCadastro = edit(grbRegistros, "edtUsrCadastro", true);
    edtDtAlteracao = edit(grbRegistros, "edtDtAlteracao", true);
    edtUsrAlteracao = edit(grbRegistros, "edtUsrAlteracao", true);
    cbbTipoInclusao = new QComboBox(grbRegistros);
    cbbTipoInclusao->setObjectName(QStringLiteral("cbbTipoInclusao"));
    cbbTipoInclusao->addItems({QStringLiteral("0 - Manual"),
                               QStringLiteral("1 - Lançamento de Entrada"),
                               QStringLiteral("2 - Lançamento de Entrada por XML"),
                               QStringLiteral("3 - Apontamento de Produção - PCP")});
    cbbTipoInclusao->setEnabled(false);
    const char *captions[] = {"Data Inclusão:", "Usuário Inclusão:", "Data Alteração:",
                              "Usuário Alteração:", "Tipo de Inclusão:"};
    QWidget *editors[] = {edtDtCadastro, edtUsrCadastro, edtDtAlteracao, edtUsrAlteracao,
                          cbbTipoInclusao};
    for (int i = 0; i < 5; ++i) {
        r->addWidget(new QLabel(QString::fromUtf8(captions[i]), grbRegistros), i, 0);
        r->addWidget(editors[i], i, 1);
    }

    connect(edtCodProd, &QLineEdit::editingFinished, this, [this] {
        guarded([this] {
            if (modo_ != Modo::Navegando)
                ConsultaProdutoLote();
        });
    });
    connect(btnConsultaProd, &QPushButton::clicked, this,
            [this] { guarded([this] { ConsultaProdutoLote(); }); });
    connect(edtSaidas, &QLineEdit::editingFinished, this,
            [this] { guarded([this] { RecalculaSaldosLote(); }); });
    for (QLineEdit *e : {edtSldInicial, edtObs})
        connect(e, &QLineEdit::editingFinished, this, [this] {
            guarded([this] {
                if (!edtSaidas->text().trimmed().isEmpty() &&
                    !edtSldFinal->text().trimmed().isEmpty())
                    RecalculaSaldosLote();
            });
        });
}

void TfrmAjusteManualValidade::rebindActions()
{
    rebindAction(actNovo, &TfrmAjusteManualValidade::actNovoExecute);
    rebindAction(actAlterar, &TfrmAjusteManualValidade::actAlterarExecute);
    rebindAction(actSalvar, &TfrmAjusteManualValidade::actSalvarExecute);
    rebindAction(actCancelar, &TfrmAjusteManualValidade::actCancelarExecute);
    rebindAction(actExcluir, &TfrmAjusteManualValidade::actExcluirExecute);
}

// --- Helpers.

int TfrmAjusteManualValidade::empresa() const
{
    return db::currentCompany();
}

QString TfrmAjusteManualValidade::apelido() const
{
    return db::currentNickname();
}

int TfrmAjusteManualValidade::idAtual() const
{
    if (!lista_.Active() || lista_.IsEmpty())
        return 0;
    return lista_.FieldByName(QStringLiteral("ID_LOTEVALIDADE")).AsInteger();
}

PesquisaLote TfrmAjusteManualValidade::opcao() const
{
    if (rdbOpc2->isChecked())
        return PesquisaLote::Lancamento;
    if (rdbOpc3->isChecked())
        return PesquisaLote::DataValidade;
    if (rdbOpc4->isChecked())
        return PesquisaLote::Produto;
    return PesquisaLote::NumLote;
}

void TfrmAjusteManualValidade::carregaBranches()
{
    cbbFilial->clear();
    QSqlQuery q = db_.exec(QStringLiteral("SELECT COD_DIV, RAZAO_SOCIAL FROM TDIVISAO WHERE "
                                          "COD_EMP = ? ORDER BY COD_DIV"),
                           {empresa()});
    while (q.next())
        cbbFilial->addItem(q.value(1).toString().trimmed(), q.value(0).toInt());
    cbbFilial->setCurrentIndex(-1);
}

void TfrmAjusteManualValidade::limpaDetalhe()
{
    for (QLineEdit *e :
         {edtCodigo, edtLanc, edtNumLote, edtCodProd, edtDescProd, edtDtFabricacao, edtDtValidade,
          edtSldInicial, edtSaidas, edtSldFinal, edtObs, edtLoteFornecedor, edtClassifProd,
          edtDtCadastro, edtUsrCadastro, edtDtAlteracao, edtUsrAlteracao})
        e->clear();
    cbbTipoInclusao->setCurrentIndex(0);
}

void TfrmAjusteManualValidade::mostraLote(const LoteValidade &l)
{
    atual_ = l;
    carregaBranches();
    cbbFilial->setCurrentIndex(cbbFilial->findData(l.codFil));
    edtCodigo->setText(QString::number(l.idLoteValidade));
    edtLanc->setText(QString::number(l.lanc));
    edtNumLote->setText(QString::number(l.numLote));
    edtCodProd->setText(QString::number(l.codProd));
    edtDescProd->setText(stock::ConsultaProdutoLote(db_, empresa(), l.codProd).value_or(QString()));
    edtDtFabricacao->setText(dataTexto(l.dtFabricacao));
    edtDtValidade->setText(dataTexto(l.dtValidade));
    edtSldInicial->setText(qtd(l.sldInicial));
    edtSaidas->setText(qtd(l.saidas));
    edtSldFinal->setText(qtd(l.sldFinal));
    edtObs->setText(l.obs);
    edtLoteFornecedor->setText(l.loteFornecedor);
    edtClassifProd->setText(l.classifProd);
    edtDtCadastro->setText(dataHoraTexto(l.dtCadastro));
    edtUsrCadastro->setText(l.usrCadastro);
    edtDtAlteracao->setText(dataHoraTexto(l.dtAlteracao));
    edtUsrAlteracao->setText(l.usrAlteracao);
    cbbTipoInclusao->setCurrentIndex(l.tipoInclusao >= 0 && l.tipoInclusao <= 3 ? l.tipoInclusao
                                                                                : -1);
}

void TfrmAjusteManualValidade::sairDaEdicao(const QString &status)
{
    if (lista_.State() == db::DatasetState::Insert || lista_.State() == db::DatasetState::Edit)
        lista_.Cancel();
    modo_ = Modo::Navegando;
    dbGridMain->setEnabled(true);
    SetBrowseMode(true);
    setStatus(status);
}

// --- Handlers.

void TfrmAjusteManualValidade::FormShow()
{
    ui::TfrmTempManut::FormShow();
}

void TfrmAjusteManualValidade::FormClose()
{
    ui::TfrmTempManut::FormClose();
}

void TfrmAjusteManualValidade::rdbOpcaoClick()
{
    const bool data = opcao() == PesquisaLote::DataValidade;
    edtTxtPesquisa->setVisible(!data);
    for (QWidget *w : {static_cast<QWidget *>(lblDataBase), static_cast<QWidget *>(edtDataBase),
                       static_cast<QWidget *>(btnPesqData)})
        w->setVisible(data);
    if (data)
        edtDataBase->setFocus();
    else
        edtTxtPesquisa->setFocus();
}

void TfrmAjusteManualValidade::Pesquisar()
{
    PesquisaLotes();
}

void TfrmAjusteManualValidade::PesquisaLotes()
{
    stock::PesquisaLotes(lista_, empresa(), opcao(), edtTxtPesquisa->text(),
                         ckbPorSemelhanca->isChecked(), edtDataBase->date(), false);
}

bool TfrmAjusteManualValidade::ConsultaProdutoLote()
{
    const QString typed = edtCodProd->text().trimmed();
    if (typed.isEmpty() || typed.toInt() <= 0) {
        edtDescProd->clear();
        if (typed.isEmpty())
            return true;
    }
    const std::optional<QString> desc = stock::ConsultaProdutoLote(db_, empresa(), typed.toInt());
    if (!desc) {
        edtDescProd->clear();
        MensagemSistema(msg_lote::produtoNaoCadastrado(), QStringLiteral("I"));
        edtCodProd->setFocus();
        return false;
    }
    edtDescProd->setText(*desc);
    return true;
}

void TfrmAjusteManualValidade::RecalculaSaldosLote()
{
    if (modo_ == Modo::Navegando)
        return;
    const double inicial = leNumero(edtSldInicial->text());
    if (edtSaidas->text().trimmed().isEmpty())
        edtSaidas->setText(qtd(0));
    const double saidas = leNumero(edtSaidas->text());
    edtSldFinal->setText(qtd(SaldoFinalLote(inicial, saidas)));
}

void TfrmAjusteManualValidade::HabilitaCamposLote()
{
    const bool inserting = modo_ == Modo::Inserindo;
    cbbFilial->setEnabled(inserting);
    edtNumLote->setReadOnly(!inserting);
    edtLanc->setReadOnly(!inserting);
    edtCodProd->setReadOnly(!inserting);
    edtCodigo->setReadOnly(true);
    btnConsultaProd->setEnabled(true);
}

void TfrmAjusteManualValidade::actNovoExecute()
{
    if (modo_ != Modo::Navegando)
        return;
    ui::TfrmTempManut::actNovoExecute();
    modo_ = Modo::Inserindo;
    atual_ = LoteValidade();
    limpaDetalhe();
    carregaBranches();
    HabilitaCamposLote();
    cbbFilial->setFocus();
}

void TfrmAjusteManualValidade::actAlterarExecute()
{
    if (modo_ != Modo::Navegando || idAtual() == 0)
        return;
    const std::optional<LoteValidade> l = CarregaLote(db_, empresa(), idAtual());
    if (!l)
        return;
    if (l->tipoInclusao == 3) {
        MensagemSistema(msg_lote::criadoPcp(), QStringLiteral("I"));
        return;
    }
    ui::TfrmTempManut::actAlterarExecute();
    modo_ = Modo::Alterando;
    mostraLote(*l);
    ConsultaProdutoLote();
    HabilitaCamposLote();
    edtDtFabricacao->setFocus();
}

void TfrmAjusteManualValidade::actSalvarExecute()
{
    if (modo_ == Modo::Navegando)
        return;
    const double inicial = leNumero(edtSldInicial->text());
    QString message;
    const CampoDataLote field =
        ValidaDatasLote(inicial, edtDtFabricacao->text(), edtDtValidade->text(), hoje(), &message);
    if (field != CampoDataLote::Nenhum) {
        MensagemSistema(message, QStringLiteral("I"));
        (field == CampoDataLote::Fabricacao ? edtDtFabricacao : edtDtValidade)->setFocus();
        return;
    }
    RecalculaSaldosLote();
    const QString required = CampoObrigatorioLote(
        cbbFilial->currentIndex() < 0, edtNumLote->text().trimmed().isEmpty(),
        edtCodProd->text().trimmed().isEmpty(), edtSldInicial->text().trimmed().isEmpty(),
        edtSldFinal->text().trimmed().isEmpty());
    if (!required.isEmpty()) {
        MensagemSistema(required, QStringLiteral("I"));
        return;
    }
    if (!ConsultaProdutoLote())
        return;
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    app::exigeDireito(db_, empresa(), user.userCode, sistema(), menu(), item(),
                      inserindo() ? app::Direito::Incluir : app::Direito::Alterar);
    LoteValidade l = atual_;
    l.codFil = cbbFilial->currentData().toInt();
    l.numLote = edtNumLote->text().trimmed().toInt();
    l.lanc = edtLanc->text().trimmed().toInt();
    l.codProd = edtCodProd->text().trimmed().toInt();
    l.dtFabricacao = LeDataLote(edtDtFabricacao->text());
    l.dtValidade = LeDataLote(edtDtValidade->text());
    l.sldInicial = inicial;
    l.saidas = leNumero(edtSaidas->text());
    l.obs = edtObs->text();
    l.loteFornecedor = edtLoteFornecedor->text();
    l.classifProd = edtClassifProd->text();
    try {
        GravaLote(db_, l, empresa(), apelido());
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("E"));
        return;
    }
    atual_ = l;
    sairDaEdicao(QStringLiteral("Gravado"));
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    if (ckbTodosRegistros->isChecked())
        stock::PesquisaLotes(lista_, empresa(), opcao(), QString(), false, {}, true);
    else if (edtTxtPesquisa->text().isEmpty() && opcao() != PesquisaLote::DataValidade)
        stock::PesquisaLotes(lista_, empresa(), opcao(), QString(), false, {}, false, true, hoje());
    else
        PesquisaLotes();
    lista_.Locate(QStringLiteral("ID_LOTEVALIDADE"), l.idLoteValidade);
}

void TfrmAjusteManualValidade::actCancelarExecute()
{
    if (modo_ == Modo::Navegando)
        return;
    sairDaEdicao(QStringLiteral("Cancelado"));
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
}

void TfrmAjusteManualValidade::actExcluirExecute()
{
    if (modo_ != Modo::Navegando || idAtual() == 0)
        return;
    const int id = idAtual();
    const std::optional<LoteValidade> l = CarregaLote(db_, empresa(), id);
    if (!l)
        return;
    if (l->saidas != 0) {
        MensagemSistema(msg_lote::comSaidas(), QStringLiteral("E"));
        return;
    }
    if (!ConfirmacaoSistema(QStringLiteral("Deseja realmente excluir este registro?"),
                            QStringLiteral("S")))
        return;
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    app::exigeDireito(db_, empresa(), user.userCode, sistema(), menu(), item(),
                      app::Direito::Excluir);
    try {
        ExcluiLote(db_, empresa(), id);
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("E"));
        return;
    }
    lista_.Close();
    lista_.Open();
    setStatus(QStringLiteral("Excluído"));
}

} // namespace tarvo::stock
