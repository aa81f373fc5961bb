#include "receivables/ui/frm_titulo.h"

#include "commercial/payment_terms.h"
#include "framework/app/lookup_lists.h"
#include "framework/core/dates.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/like_pattern.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/ui/rights_actions.h"
#include "framework/ui/tarvo_application.h"
#include "invoicing/nfe_step_check.h"
#include "payables/ui/frm_just_exclusao_tit.h"
#include "sales/ui/f_con_cliente.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvo::receivables {

using namespace Qt::StringLiterals;

namespace {

QString dinheiro(double v)
{
    return formatFloat(u"#,##0.00"_s, v);
}

// A blank amount is none.
double valorDe(const QString &texto)
{
    return texto.trimmed().isEmpty() ? 0 : TextoParaValor(texto);
}

QTableWidgetItem *item(const QString &texto, bool direita)
{
    auto *i = new QTableWidgetItem(texto);
    if (direita)
        i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return i;
}

QString nomeUsuario()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user.name.trimmed().isEmpty() ? user.nickname : user.name;
}

int codigoUsuario()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user.userCode;
}

QString textoData(const QDate &d)
{
    return d.isValid() ? d.toString(u"dd/MM/yyyy"_s) : QString();
}

QLineEdit *edicao(QWidget *parent, const QString &nome, int largura)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(nome);
    e->setMaximumWidth(largura);
    return e;
}

QTableWidget *grade(QWidget *parent, const QString &nome, const QStringList &titulos)
{
    auto *g = new QTableWidget(0, int(titulos.size()), parent);
    g->setObjectName(nome);
    g->setHorizontalHeaderLabels(titulos);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    return g;
}

void preenche(db::Database &db, QComboBox *combo, const QString &sql, bool vazio)
{
    combo->clear();
    if (vazio)
        combo->addItem(QString(), QVariant());
    QSqlQuery q = db.exec(sql, {db::currentCompany()});
    while (q.next())
        combo->addItem(q.value(1).toString().trimmed(), q.value(0));
}

// Shown modally; the reason when it was saved in this showing.
std::optional<QString> justificativaPadrao(QWidget *parent)
{
    payables::TfrmJustExclusaoTit dlg(u"CR"_s, parent);
    dlg.exec();
    if (!dlg.ExclusaoConfirmada)
        return std::nullopt;
    return dlg.JustificativaExclusao;
}

} // namespace

std::function<std::optional<QString>(QWidget *)> &TfrmTitulo::pedeJustificativa()
{
    static std::function<std::optional<QString>(QWidget *)> f = justificativaPadrao;
    return f;
}

TfrmTitulo::ConsultaCliente &TfrmTitulo::consultaCliente()
{
    static ConsultaCliente f = [](QWidget *parent, db::Database &db, bool modal,
                                  std::function<void(int)> escolhido) {
        if (modal) {
            sales::TF_conCliente consulta(db, parent);
            consulta.setWindowModality(Qt::ApplicationModal);
            if (consulta.exec() == QDialog::Accepted)
                escolhido(consulta.CodCli());
            return;
        }
        auto *consulta = new sales::TF_conCliente(db, parent);
        consulta->setAttribute(Qt::WA_DeleteOnClose);
        consulta->setWindowFlag(Qt::Window);
        consulta->DefineAoCarregarCliente(std::move(escolhido));
        consulta->move(parent->window()->geometry().topLeft());
        consulta->show();
    };
    return f;
}

TfrmTitulo::TfrmTitulo(QWidget *parent)
    : TfrmTitulo(db::TRyApplicationContext::ADOConnection(), ModoTitulo{}, parent)
{
}

TfrmTitulo::TfrmTitulo(db::Database &db, ModoTitulo modo, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db), modo_(std::move(modo))
{
    setObjectName(u"frmTitulo"_s);
    setWindowTitle(Caption());
    auto *layout = new QVBoxLayout(body());
    pgcPrincipal = new QTabWidget(body());
    pgcPrincipal->setObjectName(u"pgcPrincipal"_s);
    pgcPrincipal->addTab(montaPesquisa(), u"....&Pesquisa...."_s);
    pgcPrincipal->addTab(montaDetalhe(), u"...&Registro..."_s);
    layout->addWidget(pgcPrincipal);
    for (QAction *a : {actNovo, actAlterar, actSalvar, actCancelar, actExcluir, actPesquisar})
        tlbButton->insertAction(actAjuda, a);
    auto *rotina = new QLabel(u"UF_frmTitulo"_s, stbPrincipal);
    rotina->hide();
    stbPrincipal->addWidget(rotina);
    preencheListas();
    liga();
    // Rights in both modes: the reconciliation's titles are the user's too.
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    ui::AplicaPermissoesPorItemMenu(db_, user.userCode, db::currentCompany(),
                                    u"Contas a Receber"_s, 1, 1, actNovo, actAlterar, actExcluir);
    habilita(false);
    if (modo_.origem == ModoTitulo::Origem::Conciliacao && actNovo->isEnabled()) {
        actNovoExecute();
        dblFilial->setCurrentIndex(std::max(0, dblFilial->findData(modo_.codDiv)));
        dbcTipo->setCurrentIndex(std::max(0, dbcTipo->findData(modo_.tipo.trimmed())));
        dbeSerie->setText(modo_.serie);
        dbeValor->setText(dinheiro(modo_.valor));
        dbeData->setText(
            textoData(modo_.data.isValid() ? modo_.data : db::DataServidor(db_).date()));
        dblCondPagto->setCurrentIndex(std::max(0, dblCondPagto->findData(modo_.codPagto)));
        dbeObs->setText(modo_.obs);
        for (QWidget *w : std::initializer_list<QWidget *>{dbeTitulo, dbeValor})
            w->setEnabled(false);
        actCancelar->setEnabled(false);
    }
}

TfrmTitulo::~TfrmTitulo() = default;

QString TfrmTitulo::Caption()
{
    return u":: Títulos e Parcelas a Receber ::"_s;
}

QWidget *TfrmTitulo::montaPesquisa()
{
    tbsPesquisa = new QWidget;
    tbsPesquisa->setObjectName(u"tbsPesquisa"_s);
    auto *v = new QVBoxLayout(tbsPesquisa);
    auto *linha = new QHBoxLayout;
    rdbTitulo = new QRadioButton(u"Titulo"_s, tbsPesquisa);
    rdbCliente = new QRadioButton(u"Cliente"_s, tbsPesquisa);
    rdbPeriodo = new QRadioButton(u"Período de Emissão"_s, tbsPesquisa);
    rdbTitulo->setChecked(true);
    edtTxtPesquisa = edicao(tbsPesquisa, u"edtTxtPesquisa"_s, 320);
    edtDtInicial = edicao(tbsPesquisa, u"edtDtInicial"_s, 90);
    edtDtFinal = edicao(tbsPesquisa, u"edtDtFinal"_s, 90);
    edtDtInicial->setInputMask(u"99/99/00"_s);
    edtDtFinal->setInputMask(u"99/99/00"_s);
    linha->addWidget(rdbTitulo);
    linha->addWidget(rdbCliente);
    linha->addWidget(rdbPeriodo);
    linha->addWidget(edtTxtPesquisa);
    linha->addWidget(new QLabel(u"Dt.Inicial"_s, tbsPesquisa));
    linha->addWidget(edtDtInicial);
    linha->addWidget(new QLabel(u"Dt.Final"_s, tbsPesquisa));
    linha->addWidget(edtDtFinal);
    ckbPorSemelhanca = new QCheckBox(u"Por Semelhança"_s, tbsPesquisa);
    ckbPorSemelhanca->setObjectName(u"ckbPorSemelhanca"_s);
    linha->addWidget(ckbPorSemelhanca);
    ckbTodosRegistros = new QCheckBox(u"Todos os registros"_s, tbsPesquisa);
    ckbTodosRegistros->setObjectName(u"ckbTodosRegistros"_s);
    linha->addWidget(ckbTodosRegistros);
    linha->addStretch();
    v->addLayout(linha);
    dbGridMain = grade(tbsPesquisa, u"dbGridMain"_s,
                       {u"Titulo"_s, u"Tipo"_s, u"Serie"_s, u"Cliente"_s, u"Filial"_s, u"Data"_s,
                        u"Valor"_s, u"Cond.Pagto."_s, u"Boleto"_s, u"Situação"_s,
                        u"Observação"_s});
    v->addWidget(dbGridMain);
    return tbsPesquisa;
}

QWidget *TfrmTitulo::montaDetalhe()
{
    tbsDetalhe = new QWidget;
    tbsDetalhe->setObjectName(u"tbsDetalhe"_s);
    auto *v = new QVBoxLayout(tbsDetalhe);
    auto *cima = new QHBoxLayout;
    auto *f1 = new QFormLayout;
    auto *f2 = new QFormLayout;
    dbeTitulo = edicao(tbsDetalhe, u"dbeTitulo"_s, 100);
    dbcTipo = new QComboBox(tbsDetalhe);
    dbcTipo->setObjectName(u"dbcTipo"_s);
    dbeSerie = edicao(tbsDetalhe, u"dbeSerie"_s, 50);
    dbeSerie->setMaxLength(3);
    auto *cliente = new QHBoxLayout;
    dbeCliente = edicao(tbsDetalhe, u"dbeCliente"_s, 90);
    lblNomeCliente = new QLabel(tbsDetalhe);
    lblNomeCliente->setObjectName(u"lblNomeCliente"_s);
    cliente->addWidget(dbeCliente);
    cliente->addWidget(lblNomeCliente, 1);
    dblFilial = new QComboBox(tbsDetalhe);
    dblFilial->setObjectName(u"dblFilial"_s);
    dbeData = edicao(tbsDetalhe, u"dbeData"_s, 100);
    dbeValor = edicao(tbsDetalhe, u"dbeValor"_s, 120);
    dblCondPagto = new QComboBox(tbsDetalhe);
    dblCondPagto->setObjectName(u"dblCondPagto"_s);
    dblCondPagto->setMinimumWidth(200);
    dbeObs = edicao(tbsDetalhe, u"dbeObs"_s, 420);
    dbeObs->setMaxLength(80);
    auto *operacao = new QHBoxLayout;
    rdbEfetivo = new QRadioButton(u"Efetivo"_s, tbsDetalhe);
    rdbPrevisao = new QRadioButton(u"Previsão"_s, tbsDetalhe);
    operacao->addWidget(rdbEfetivo);
    operacao->addWidget(rdbPrevisao);
    operacao->addStretch();
    dblVendedor = new QComboBox(tbsDetalhe);
    dblVendedor->setObjectName(u"dblVendedor"_s);
    dblVendedor->setMinimumWidth(200);
    dbeComissao = edicao(tbsDetalhe, u"dbeComissao"_s, 120);
    f1->addRow(u"Titulo"_s, dbeTitulo);
    f1->addRow(u"Tipo"_s, dbcTipo);
    f1->addRow(u"Série"_s, dbeSerie);
    f1->addRow(u"Cliente"_s, cliente);
    f1->addRow(u"Filial"_s, dblFilial);
    f1->addRow(u"Data"_s, dbeData);
    f2->addRow(u"Valor"_s, dbeValor);
    f2->addRow(u"Cond.Pagto"_s, dblCondPagto);
    f2->addRow(u"Obs."_s, dbeObs);
    f2->addRow(u"Tipo de Operação"_s, operacao);
    f2->addRow(u"Vendedor"_s, dblVendedor);
    f2->addRow(u"Vr. Comissão"_s, dbeComissao);
    cima->addLayout(f1);
    cima->addLayout(f2);
    v->addLayout(cima);
    v->addWidget(montaParcelas(tbsDetalhe), 1);
    return tbsDetalhe;
}

QWidget *TfrmTitulo::montaParcelas(QWidget *parent)
{
    auto *grupo = new QGroupBox(u"Parcelas"_s, parent);
    auto *v = new QVBoxLayout(grupo);
    auto *botoes = new QHBoxLayout;
    const auto botao = [grupo, botoes](const QString &nome, const QString &texto) {
        auto *b = new QPushButton(texto, grupo);
        b->setObjectName(nome);
        botoes->addWidget(b);
        return b;
    };
    btnNovaParcela = botao(u"btnNovaParcela"_s, u"Novo"_s);
    btnAlterarParcela = botao(u"btnAlterarParcela"_s, u"Alterar"_s);
    btnExcluirParcela = botao(u"btnExcluirParcela"_s, u"Excluir"_s);
    btnComissao = botao(u"btnComissao"_s, u"Comissão"_s);
    btnComissao->setToolTip(u"Alterar dados da comissão"_s);
    btnRecalcular = botao(u"btnRecalcular"_s, u"&Recalcular"_s);
    botoes->addStretch();
    v->addLayout(botoes);
    grdParcelas = grade(grupo, u"grdParcelas"_s,
                        {u"Parc."_s, u"Valor"_s, u"Vencto."_s, u"Dt.Pagto."_s, u"Boleto"_s,
                         u"Vr. Comissão"_s, u"Dt. Bx. Comissão"_s, u"Usuário Baixa Comissão"_s});
    v->addWidget(grdParcelas, 1);
    pnlParcela = new QGroupBox(grupo);
    pnlParcela->setObjectName(u"pnlParcela"_s);
    auto *p = new QHBoxLayout(pnlParcela);
    dbeVrPar = edicao(pnlParcela, u"dbeVrPar"_s, 110);
    dbeDtVecto = edicao(pnlParcela, u"dbeDtVecto"_s, 100);
    dbeMsgBoleto = edicao(pnlParcela, u"dbeMsgBoleto"_s, 360);
    dbeMsgBoleto->setMaxLength(200);
    btnSalvarParcela = new QPushButton(u"&Salvar"_s, pnlParcela);
    btnCancelarParcela = new QPushButton(u"&Cancelar"_s, pnlParcela);
    p->addWidget(new QLabel(u"Valor"_s, pnlParcela));
    p->addWidget(dbeVrPar);
    p->addWidget(new QLabel(u"Vencto"_s, pnlParcela));
    p->addWidget(dbeDtVecto);
    p->addWidget(new QLabel(u"Instrução ao Caixa (Boleto)"_s, pnlParcela));
    p->addWidget(dbeMsgBoleto, 1);
    p->addWidget(btnSalvarParcela);
    p->addWidget(btnCancelarParcela);
    pnlParcela->hide();
    v->addWidget(pnlParcela);
    v->addWidget(montaComissao(grupo));
    return grupo;
}

QGroupBox *TfrmTitulo::montaComissao(QWidget *parent)
{
    pnlComissao = new QGroupBox(parent);
    pnlComissao->setObjectName(u"pnlComissao"_s);
    auto *p = new QHBoxLayout(pnlComissao);
    dbeVrComissaoParcela = edicao(pnlComissao, u"dbeVrComissaoParcela"_s, 110);
    dbeDtBxComissao = edicao(pnlComissao, u"dbeDtBxComissao"_s, 100);
    dblUsuarioBxComissao = new QComboBox(pnlComissao);
    dblUsuarioBxComissao->setObjectName(u"dblUsuarioBxComissao"_s);
    dblUsuarioBxComissao->setMinimumWidth(220);
    btnSalvarComissao = new QPushButton(u"Salvar"_s, pnlComissao);
    btnCancelarComissao = new QPushButton(u"Cancelar"_s, pnlComissao);
    p->addWidget(new QLabel(u"Valor da Comissão"_s, pnlComissao));
    p->addWidget(dbeVrComissaoParcela);
    p->addWidget(new QLabel(u"Data da Baixa"_s, pnlComissao));
    p->addWidget(dbeDtBxComissao);
    p->addWidget(new QLabel(u"Usuário da Baixa"_s, pnlComissao));
    p->addWidget(dblUsuarioBxComissao, 1);
    p->addWidget(btnSalvarComissao);
    p->addWidget(btnCancelarComissao);
    pnlComissao->hide();
    return pnlComissao;
}

void TfrmTitulo::liga()
{
    const auto acao = [this](QAction *a, void (TfrmTitulo::*f)()) {
        connect(a, &QAction::triggered, this, [this, f] { ui::guarded([this, f] { (this->*f)(); }); });
    };
    acao(actPesquisar, &TfrmTitulo::actPesquisarExecute);
    acao(actNovo, &TfrmTitulo::actNovoExecute);
    acao(actAlterar, &TfrmTitulo::actAlterarExecute);
    acao(actSalvar, &TfrmTitulo::actSalvarExecute);
    acao(actCancelar, &TfrmTitulo::actCancelarExecute);
    acao(actExcluir, &TfrmTitulo::actExcluirExecute);
    const auto clique = [this](QPushButton *b, void (TfrmTitulo::*f)()) {
        connect(b, &QPushButton::clicked, this, [this, f] { ui::guarded([this, f] { (this->*f)(); }); });
    };
    clique(btnNovaParcela, &TfrmTitulo::btnNovaParcelaClick);
    clique(btnAlterarParcela, &TfrmTitulo::btnAlterarParcelaClick);
    clique(btnExcluirParcela, &TfrmTitulo::btnExcluirParcelaClick);
    clique(btnRecalcular, &TfrmTitulo::btnRecalcularClick);
    clique(btnSalvarParcela, &TfrmTitulo::btnSalvarParcelaClick);
    clique(btnCancelarParcela, &TfrmTitulo::btnCancelarParcelaClick);
    clique(btnComissao, &TfrmTitulo::btnComissaoClick);
    clique(btnSalvarComissao, &TfrmTitulo::btnSalvarComissaoClick);
    clique(btnCancelarComissao, &TfrmTitulo::btnCancelarComissaoClick);
    connect(dblCondPagto, &QComboBox::activated, this,
            [this] { ui::guarded([this] { dblCondPagtoExit(); }); });
    connect(dbcTipo, &QComboBox::activated, this,
            [this] { ui::guarded([this] { dbeTipoExit(); }); });
    connect(edtTxtPesquisa, &QLineEdit::returnPressed, actPesquisar, &QAction::trigger);
    // Every title: the search again with no text; typing a text leaves that choice.
    connect(ckbTodosRegistros, &QCheckBox::clicked, this, [this](bool marcado) {
        if (!marcado)
            return;
        const QSignalBlocker bloqueio(edtTxtPesquisa);
        edtTxtPesquisa->clear();
        actPesquisar->trigger();
    });
    connect(edtTxtPesquisa, &QLineEdit::textEdited, ckbTodosRegistros,
            [this] { ckbTodosRegistros->setChecked(false); });
    connect(dbeCliente, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { dbeClienteExit(); }); });
    dbeCliente->installEventFilter(this);
    connect(dbGridMain, &QTableWidget::cellDoubleClicked, this,
            [this](int row) { ui::guarded([this, row] { mostraTitulo(row); }); });
}

bool TfrmTitulo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dbeCliente && event->type() == QEvent::FocusIn &&
        dbeCliente->text().trimmed() == u"0"_s)
        dbeCliente->clear();
    return TfrmTempNewForm::eventFilter(watched, event);
}

void TfrmTitulo::dbeClienteExit()
{
    if (!editando_)
        return;
    const QString codigo = dbeCliente->text().trimmed();
    if (codigo.isEmpty() || codigo == u"0"_s) {
        dbeCliente->clear();
        QPointer<TfrmTitulo> eu(this);
        consultaCliente()(this, db_, modo_.origem == ModoTitulo::Origem::Conciliacao,
                          [eu](int escolhido) {
                              if (!eu || !eu->editando_ || escolhido <= 0)
                                  return;
                              eu->dbeCliente->setText(QString::number(escolhido));
                              eu->dbeClienteExit();
                          });
        return;
    }
    QSqlQuery q = db_.exec(u"SELECT NOME_FANTASIA, VENDEDOR FROM TCLIENTES WHERE"
                           " COD_EMP = ? AND COD_CLI = ?"_s,
                           {db::currentCompany(), codigo.toInt()});
    if (!q.next()) {
        lblNomeCliente->clear();
        MensagemSistema(u"Cliente não cadastrado !"_s, u"I"_s);
        dbeCliente->setFocus();
        return;
    }
    lblNomeCliente->setText(q.value(0).toString());
    if (dblVendedor->currentData().isNull())
        dblVendedor->setCurrentIndex(std::max(0, dblVendedor->findData(q.value(1))));
}

void TfrmTitulo::preencheListas()
{
    preenche(db_, dbcTipo, u"SELECT COD_TIP, COD_TIP FROM CR_TIPODOCTO WHERE COD_EMP = ? ORDER BY"
                           " COD_TIP"_s,
             false);
    preenche(db_, dblFilial, u"SELECT COD_DIV, NOME_FANTASIA FROM TDIVISAO WHERE COD_EMP = ?"
                             " ORDER BY COD_DIV"_s,
             false);
    preenche(db_, dblCondPagto, u"SELECT COD_PAGTO, DESCRICAO FROM TCPG WHERE COD_EMP = ? ORDER"
                                " BY DESCRICAO"_s,
             true);
    preenche(db_, dblVendedor, u"SELECT COD_VEND, NOME FROM VD_VENDEDOR WHERE COD_EMP = ? ORDER BY"
                               " NOME"_s,
             true);
    preenche(db_, dblUsuarioBxComissao, u"SELECT COD_USER, NOME FROM TUSUARIOS WHERE COD_EMPRESA = ?"
                                        " AND COALESCE(ATIVO, 'N') = 'S' ORDER BY NOME"_s,
             true);
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    const QVariant habilitado =
        db_.scalar(u"SELECT HAB_ALT_COMISSAO_CR FROM TUSUARIOS WHERE COD_EMPRESA = ? AND"
                   " COD_USER = ?"_s,
                   {db::currentCompany(), user.userCode});
    btnComissao->setVisible(habilitado.toString().trimmed() == u"S"_s);
}

QString TfrmTitulo::status() const
{
    return stbPainel0->text();
}

void TfrmTitulo::habilita(bool edicao)
{
    editando_ = edicao;
    for (QWidget *w : std::initializer_list<QWidget *>{
             dbeTitulo, dbcTipo, dbeSerie, dbeCliente, dblFilial, dbeData, dbeValor, dblCondPagto,
             dbeObs, rdbEfetivo, rdbPrevisao, dblVendedor, dbeComissao})
        w->setEnabled(edicao);
    botoesParcela(edicao);
    btnRecalcular->setVisible(false);
    actSalvar->setEnabled(edicao);
    actCancelar->setEnabled(edicao);
    pnlParcela->hide();
    pnlComissao->hide();
    parcelaEmEdicao_ = -1;
}

void TfrmTitulo::actPesquisarExecute()
{
    QString sql = u"SELECT T.TITULO, T.TIPO, T.SERIE, C.NOME_FANTASIA, T.COD_DIV, T.DATA, T.VALOR,"
                  " G.DESCRICAO, T.BOLETO, T.SITUACAO, T.OBS FROM CR_TITULO T LEFT JOIN TCLIENTES"
                  " C ON C.COD_EMP = T.COD_EMP AND C.COD_CLI = T.COD_CLI LEFT JOIN TCPG G ON"
                  " G.COD_EMP = T.COD_EMP AND G.COD_PAGTO = T.COD_PAGTO WHERE T.COD_EMP = ?"_s;
    QVariantList params{db::currentCompany()};
    const QString texto = edtTxtPesquisa->text().trimmed();
    const bool semelhanca = ckbPorSemelhanca->isChecked();
    QString ordem = u" ORDER BY T.DATA, T.TITULO"_s;
    if (rdbPeriodo->isChecked()) {
        const std::optional<std::pair<QDate, QDate>> p = periodo();
        if (!p)
            return;
        sql += u" AND T.DATA >= ? AND T.DATA < ?"_s;
        params << p->first.startOfDay() << p->second.addDays(1).startOfDay();
    } else if (!texto.isEmpty()) {
        // The typed text is matched literally, by containment or equality.
        if (rdbTitulo->isChecked() && !semelhanca) {
            sql += u" AND T.TITULO = ?"_s; // by the key: the number itself
            params << texto.toInt();
            // One number: its few titles are put in date order here, so that the number's
            // index finds them (ordered by date in the statement, the date index would read all
            // the company's titles in that order).
            ordem.clear();
        } else {
            const QString coluna = rdbTitulo->isChecked() ? u"CAST(T.TITULO AS VARCHAR(20))"_s
                                                          : u"UPPER(C.NOME_FANTASIA)"_s;
            sql += u" AND "_s + coluna + (semelhanca ? db::likeOperator() : u" = ?"_s);
            params << (semelhanca ? db::likeContains(texto.toUpper()) : texto.toUpper());
        }
    }
    QSqlQuery q = db_.exec(sql + ordem, params);
    QList<QVariantList> linhas;
    while (q.next()) {
        QVariantList l;
        for (int c = 0; c < 11; ++c)
            l << q.value(c);
        linhas << l;
    }
    if (ordem.isEmpty())
        std::stable_sort(linhas.begin(), linhas.end(),
                         [](const QVariantList &a, const QVariantList &b) {
                             return db::toDateTime(a[5]) < db::toDateTime(b[5]);
                         });
    mostraLista(linhas);
}

void TfrmTitulo::mostraLista(const QList<QVariantList> &linhas)
{
    lista_.clear();
    dbGridMain->setRowCount(0);
    for (const QVariantList &v : linhas) {
        const int r = dbGridMain->rowCount();
        dbGridMain->insertRow(r);
        lista_ << ChaveTituloReceber{db::currentCompany(), v[4].toInt(), v[0].toInt(),
                                     v[1].toString().trimmed(), v[2].toString()};
        const QStringList textos{v[0].toString(), v[1].toString().trimmed(), v[2].toString(),
                                 v[3].toString(), v[4].toString(), textoData(v[5].toDate()),
                                 dinheiro(v[6].toDouble()), v[7].toString(), v[8].toString(),
                                 v[9].toString(), v[10].toString()};
        for (int c = 0; c < textos.size(); ++c)
            dbGridMain->setItem(r, c, item(textos[c], c == 6));
    }
    if (!lista_.isEmpty())
        dbGridMain->selectRow(0);
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
}

std::optional<std::pair<QDate, QDate>> TfrmTitulo::periodo()
{
    // The mask leaves "  /  /  " in an empty edit.
    const auto vazia = [](const QLineEdit *e) {
        return e->text().remove(u'/').trimmed().isEmpty();
    };
    const auto le = [](const QLineEdit *e) {
        return QDate::fromString(e->text(), u"dd/MM/yy"_s).addYears(100);
    };
    if (vazia(edtDtInicial)) {
        MensagemSistema(u"Informe a data inicial"_s, u"I"_s);
        return std::nullopt;
    }
    const QDate inicio = le(edtDtInicial);
    if (!inicio.isValid()) {
        MensagemSistema(u"A data "_s + edtDtInicial->text() + u" é inválida."_s, u"I"_s);
        return std::nullopt;
    }
    if (vazia(edtDtFinal)) {
        MensagemSistema(u"Informe a data final"_s, u"I"_s);
        return std::nullopt;
    }
    const QDate fim = le(edtDtFinal);
    if (!fim.isValid()) {
        MensagemSistema(u"A data "_s + edtDtFinal->text() + u" é inválida."_s, u"I"_s);
        return std::nullopt;
    }
    if (inicio > fim) {
        MensagemSistema(u"A data inicial é maior que a data final"_s, u"I"_s);
        return std::nullopt;
    }
    return std::pair{inicio, fim};
}

std::optional<ChaveTituloReceber> TfrmTitulo::chaveAtual() const
{
    const int r = dbGridMain->currentRow();
    if (r < 0 || r >= lista_.size())
        return std::nullopt;
    return lista_[r];
}

void TfrmTitulo::mostraTitulo(int row)
{
    if (row < 0 || row >= lista_.size())
        return;
    const ChaveTituloReceber &k = lista_[row];
    QSqlQuery q = db_.exec(u"SELECT COD_CLI, DATA, VALOR, COD_PAGTO, OBS, OPERACAO, COD_VEND,"
                           " VR_COMISSAO FROM CR_TITULO WHERE COD_EMP = ? AND COD_DIV = ? AND"
                           " TITULO = ? AND TIPO = ? AND SERIE = ?"_s,
                           {k.company, k.codDiv, k.titulo, k.tipo, k.serie});
    if (!q.next())
        return;
    dbeTitulo->setText(QString::number(k.titulo));
    dbcTipo->setCurrentIndex(std::max(0, dbcTipo->findData(k.tipo)));
    dbeSerie->setText(k.serie);
    dbeCliente->setText(q.value(0).toString());
    dblFilial->setCurrentIndex(std::max(0, dblFilial->findData(k.codDiv)));
    dbeData->setText(textoData(q.value(1).toDate()));
    dbeValor->setText(dinheiro(q.value(2).toDouble()));
    dblCondPagto->setCurrentIndex(std::max(0, dblCondPagto->findData(q.value(3))));
    dbeObs->setText(q.value(4).toString());
    (q.value(5).toString().trimmed() == u"P"_s ? rdbPrevisao : rdbEfetivo)->setChecked(true);
    dblVendedor->setCurrentIndex(std::max(0, dblVendedor->findData(q.value(6))));
    dbeComissao->setText(dinheiro(q.value(7).toDouble()));
    parcelas_.clear();
    QSqlQuery p = db_.exec(u"SELECT PARCELA, VR_PAR, DT_VECTO, VR_COMISSAO, MSG_BOLETO, DT_PAGTO,"
                           " BOLID, DT_BX_COMISSAO, FLAG_COBREG, COD_USER_BX_COMISSAO,"
                           " USUARIO_BX_COMISSAO, VR_COMISSAO_ORIG FROM CR_PARCELAS WHERE COD_EMP = ?"
                           " AND COD_DIV = ? AND TITULO = ? AND TIPO = ? AND SERIE = ? ORDER BY"
                           " PARCELA"_s,
                           {k.company, k.codDiv, k.titulo, k.tipo, k.serie});
    while (p.next()) {
        ParcelaTitulo x;
        x.parcela = p.value(0).toInt();
        x.vrPar = p.value(1).toDouble();
        x.dtVecto = p.value(2).toDate();
        x.vrComissao = p.value(3).toDouble();
        x.msgBoleto = p.value(4).toString();
        x.dtPagto = p.value(5).toDate();
        x.bolid = p.value(6);
        x.dtBxComissao = p.value(7).toDate();
        x.flagCobreg = p.value(8).toString().trimmed();
        x.codUserBxComissao = p.value(9).toInt();
        x.usuarioBxComissao = p.value(10).toString().trimmed();
        x.vrComissaoOrig = p.value(11).toDouble();
        parcelas_ << x;
    }
    mostraParcelas();
    const QString nome =
        app::NomeFantasiaCliente(db_, k.company, q.value(0).toLongLong()).value_or(QString());
    lblNomeCliente->setText(nome);
    pgcPrincipal->setCurrentWidget(tbsDetalhe);
}

void TfrmTitulo::mostraParcelas()
{
    grdParcelas->setRowCount(int(parcelas_.size()));
    for (int r = 0; r < parcelas_.size(); ++r) {
        const ParcelaTitulo &p = parcelas_[r];
        const QStringList textos{QString::number(p.parcela), dinheiro(p.vrPar), textoData(p.dtVecto),
                                 textoData(p.dtPagto), p.bolid.isNull() ? QString() : p.bolid.toString(),
                                 dinheiro(p.vrComissao), textoData(p.dtBxComissao),
                                 p.usuarioBxComissao};
        for (int c = 0; c < textos.size(); ++c)
            grdParcelas->setItem(r, c, item(textos[c], c == 1 || c == 5));
    }
}

void TfrmTitulo::actNovoExecute()
{
    if (editando_)
        return;
    novo_ = true;
    gravado.reset();
    habilita(true);
    parcelas_.clear();
    parcelasAMao_ = false;
    mostraParcelas();
    for (QLineEdit *e : {dbeTitulo, dbeSerie, dbeCliente, dbeValor, dbeObs, dbeComissao})
        e->clear();
    lblNomeCliente->clear();
    dbeTitulo->setText(u"0"_s);
    dblFilial->setCurrentIndex(std::max(0, dblFilial->findData(1)));
    // A new title is issued on the server's day, as every document.
    dbeData->setText(textoData(db::DataServidor(db_).date()));
    rdbEfetivo->setChecked(true);
    dblCondPagto->setCurrentIndex(0);
    dblVendedor->setCurrentIndex(0);
    dbeTipoExit();
    pgcPrincipal->setCurrentWidget(tbsDetalhe);
    stbPainel0->setText(u"Novo"_s);
    dbeTitulo->setFocus();
}

void TfrmTitulo::dbeTipoExit()
{
    if (!editando_ || !novo_)
        return;
    const QString tipo = dbcTipo->currentData().toString();
    const QString serieFilial =
        tipo == u"NF"_s ? invoicing::RetornaSerieNFFilial(db_, db::currentCompany(),
                                                         dblFilial->currentData().toInt())
                        : QString();
    dbeSerie->setText(SerieTituloManual(tipo, serieFilial).trimmed());
}

void TfrmTitulo::actAlterarExecute()
{
    if (editando_)
        return;
    const std::optional<ChaveTituloReceber> k = chaveAtual();
    if (!k)
        return;
    try {
        RecusaTituloLiquidado(db_, *k, false);
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"E"_s);
        return;
    }
    mostraTitulo(dbGridMain->currentRow());
    novo_ = false;
    habilita(true);
    for (QWidget *w :
         std::initializer_list<QWidget *>{dbeTitulo, dbcTipo, dbeSerie, dbeCliente, dblFilial})
        w->setEnabled(false);
    const bool livre = RecusaManutencaoTitulo(db_, *k).isEmpty();
    btnRecalcular->setVisible(livre);
    dblCondPagto->setEnabled(livre);
    // An effective title never goes back to a forecast.
    rdbPrevisao->setEnabled(!rdbEfetivo->isChecked());
    rdbEfetivo->setEnabled(!rdbEfetivo->isChecked());
    stbPainel0->setText(u"Alterar"_s);
    dbeData->setFocus();
}

TituloReceber TfrmTitulo::tituloDaTela() const
{
    TituloReceber t;
    t.chave.company = db::currentCompany();
    // Branch 1 is the one proposed; a company without its branch rows still has it.
    t.chave.codDiv = dblFilial->currentData().isNull() ? 1 : dblFilial->currentData().toInt();
    t.chave.titulo = novo_ ? dbeTitulo->text().trimmed().toInt() : dbeTitulo->text().toInt();
    t.chave.tipo = dbcTipo->currentData().toString().trimmed();
    t.chave.serie = dbeSerie->text().trimmed();
    t.codCli = dbeCliente->text().trimmed().toInt();
    t.data = lerDataBR(dbeData->text()).value_or(QDate());
    t.valor = valorDe(dbeValor->text());
    t.codPagto = dblCondPagto->currentData();
    t.codVend = dblVendedor->currentData();
    t.vrComissao = valorDe(dbeComissao->text());
    t.obs = dbeObs->text().trimmed().toUpper();
    t.operacao = rdbPrevisao->isChecked() ? u"P"_s : u"E"_s;
    return t;
}

void TfrmTitulo::geraParcelas()
{
    const TituloReceber t = tituloDaTela();
    if (t.codPagto.isNull() || !t.data.isValid())
        return;
    const commercial::PlanoCondicao plano =
        commercial::LePlanoCondicao(db_, db::currentCompany(), t.codPagto.toInt());
    parcelas_ = GeraParcelasTitulo(plano, t.valor, t.vrComissao,
                                   [&](const commercial::ParcelaCondicao &c) {
                                       return commercial::RetornaVencimento(
                                           db_, t.data, plano.tipoVencimento, c.parcela,
                                           c.intervalo, c.diaSemanaVenc, c.diaFixoVenc);
                                   });
    mostraParcelas();
}

void TfrmTitulo::dblCondPagtoExit()
{
    if (!editando_ || !novo_ || dblCondPagto->currentData().isNull())
        return;
    MensagemSistema(u"Parcelas serão geradas com base na condição de pagamento ! "_s, u"I"_s);
    parcelasAMao_ = false;
    geraParcelas();
}

void TfrmTitulo::btnRecalcularClick()
{
    parcelasAMao_ = false;
    geraParcelas();
}

void TfrmTitulo::actSalvarExecute()
{
    if (!editando_)
        return;
    if (pnlComissao->isVisible()) {
        MensagemSistema(u"Finalize a edição da comissão para salvar o título!"_s, u"I"_s);
        return;
    }
    if (pnlParcela->isVisible()) {
        MensagemSistema(u"Favor finalizar a edição de parcelas para salvar o titulo !\rSalve ou"
                        " Cancele a edição da parcela."_s,
                        u"I"_s);
        return;
    }
    const TituloReceber t = tituloDaTela();
    const struct {
        bool falta;
        const char16_t *mensagem;
        QWidget *foco;
    } obrigatorios[] = {
        {t.valor == 0, u"Valor do Título obrigatório !", dbeValor},
        {!t.data.isValid(), u"Data de Emissão do Título obrigatória !", dbeData},
        {!novo_ && parcelas_.isEmpty(), u"Título deve possuir parcela(s) !", grdParcelas},
        {t.codCli <= 0, u"Cliente deve ser preenchido(a) !", dbeCliente},
        {t.chave.tipo.isEmpty(), u"Tipo deve ser preenchido(a) !", dbcTipo},
    };
    for (const auto &o : obrigatorios)
        if (o.falta) {
            MensagemSistema(QString::fromUtf16(o.mensagem), u"I"_s);
            o.foco->setFocus();
            return;
        }
    if (novo_ && !t.codPagto.isNull() && !parcelasAMao_)
        geraParcelas();
    double soma = 0;
    for (const ParcelaTitulo &p : parcelas_)
        soma += p.vrPar;
    if (dinheiro(soma) != dinheiro(t.valor)) {
        if (!ConfirmacaoSistema(u"Valor total das parcelas diferente do valor total do titulo."
                                " Deseja salvar mesmo assim?"_s,
                                u"N"_s)) {
            dbeValor->setFocus();
            return;
        }
    } else if (t.codPagto.isNull()) {
        MensagemSistema(u"Condição de pagamento deve ser preenchida."_s, u"I"_s);
        return;
    }
    try {
        const int numero = GravaTituloReceber(db_, t, parcelas_, nomeUsuario(), codigoUsuario());
        gravado = t.chave;
        gravado->titulo = numero;
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"I"_s);
        return;
    }
    habilita(false);
    stbPainel0->setText(u"Gravado"_s);
    if (modo_.origem == ModoTitulo::Origem::Conciliacao) {
        close();
        return;
    }
    edtTxtPesquisa->setText(QString::number(gravado->titulo));
    rdbTitulo->setChecked(true);
    actPesquisarExecute();
}

void TfrmTitulo::actCancelarExecute()
{
    if (!editando_ || modo_.origem == ModoTitulo::Origem::Conciliacao)
        return;
    habilita(false);
    parcelasAMao_ = false;
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    stbPainel0->setText(u"Cancelado"_s);
}

void TfrmTitulo::actExcluirExecute()
{
    if (editando_)
        return;
    const std::optional<ChaveTituloReceber> k = chaveAtual();
    if (!k) {
        MensagemSistema(u"Pesquisa deve ser efetuada para detalhes do registro !"_s, u"I"_s);
        return;
    }
    try {
        RecusaTituloLiquidado(db_, *k, true);
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"E"_s);
        return;
    }
    if (const QString guarda = RecusaManutencaoTitulo(db_, *k); !guarda.isEmpty()) {
        MensagemSistema(guarda, u"I"_s);
        return;
    }
    const std::optional<QString> justificativa = pedeJustificativa()(this);
    if (!justificativa)
        return;
    mostraTitulo(dbGridMain->currentRow());
    stbPainel0->setText(u"Excluir"_s);
    // Asked before anything is written: No leaves no log rows.
    if (!ConfirmacaoSistema(u"Deseja realmente excluir este registro?"_s, u"S"_s)) {
        pgcPrincipal->setCurrentWidget(tbsPesquisa);
        stbPainel0->setText(u"Cancelado"_s);
        return;
    }
    try {
        ExcluiTituloReceber(db_, *k, nomeUsuario(), codigoUsuario(), *justificativa);
    } catch (const Error &e) {
        MensagemSistema(u"Exclusão não permitida ! (Verifique relacionamentos) \r"_s + e.message(),
                        u"E"_s);
        return;
    }
    actPesquisarExecute();
    stbPainel0->setText(u"Excluido"_s);
}

void TfrmTitulo::btnNovaParcelaClick()
{
    if (!editando_ || pnlParcela->isVisible())
        return;
    parcelaEmEdicao_ = int(parcelas_.size());
    dbeVrPar->clear();
    dbeDtVecto->setText(dbeData->text());
    dbeMsgBoleto->clear();
    dbeVrPar->setEnabled(true);
    pnlParcela->show();
    dbeVrPar->setFocus();
}

void TfrmTitulo::btnAlterarParcelaClick()
{
    const int r = grdParcelas->currentRow();
    if (!editando_ || pnlParcela->isVisible() || r < 0 || r >= parcelas_.size())
        return;
    const bool alteraTitBol =
        db_.scalar(u"SELECT ALTERA_TIT_BOL FROM CR_PARAMETROS WHERE COD_EMP = ?"_s,
                   {db::currentCompany()})
            .toString()
            .trimmed()
        == u"S"_s;
    bool soVencimento = false;
    const QString recusa = RecusaEdicaoParcela(parcelas_[r], false, alteraTitBol, &soVencimento);
    if (!recusa.isEmpty()) {
        MensagemSistema(recusa, u"I"_s);
        return;
    }
    parcelaEmEdicao_ = r;
    dbeVrPar->setText(dinheiro(parcelas_[r].vrPar));
    dbeDtVecto->setText(textoData(parcelas_[r].dtVecto));
    dbeMsgBoleto->setText(parcelas_[r].msgBoleto);
    dbeVrPar->setEnabled(!soVencimento);
    pnlParcela->show();
    (soVencimento ? dbeDtVecto : dbeVrPar)->setFocus();
}

void TfrmTitulo::btnSalvarParcelaClick()
{
    if (parcelaEmEdicao_ < 0)
        return;
    ParcelaTitulo p = parcelaEmEdicao_ < parcelas_.size() ? parcelas_[parcelaEmEdicao_]
                                                          : ParcelaTitulo{};
    if (parcelaEmEdicao_ >= parcelas_.size()) {
        int maior = 0;
        for (const ParcelaTitulo &x : parcelas_)
            maior = std::max(maior, x.parcela);
        p.parcela = maior + 1;
    }
    if (dbeVrPar->text().trimmed().isEmpty()) {
        MensagemSistema(u"Valor da Parcela obrigatório !"_s, u"I"_s);
        return;
    }
    p.vrPar = ArredondaValor(valorDe(dbeVrPar->text()), 2);
    p.dtVecto = lerDataBR(dbeDtVecto->text()).value_or(QDate());
    p.msgBoleto = dbeMsgBoleto->text().trimmed().toUpper();
    const QString recusa = RecusaParcelaTitulo(p, tituloDaTela().data);
    if (!recusa.isEmpty()) {
        MensagemSistema(recusa, u"I"_s);
        return;
    }
    if (parcelaEmEdicao_ < parcelas_.size())
        parcelas_[parcelaEmEdicao_] = p;
    else
        parcelas_ << p;
    parcelasAMao_ = true;
    const double comissao = valorDe(dbeComissao->text());
    if (comissao != 0)
        RateiaComissaoParcelas(parcelas_, comissao);
    btnCancelarParcelaClick();
    mostraParcelas();
}

void TfrmTitulo::btnCancelarParcelaClick()
{
    parcelaEmEdicao_ = -1;
    pnlParcela->hide();
}

void TfrmTitulo::btnExcluirParcelaClick()
{
    if (pnlParcela->isVisible()) {
        MensagemSistema(u"Finalize a edição de parcelas"_s, u"I"_s);
        return;
    }
    const int r = grdParcelas->currentRow();
    if (!editando_ || r < 0 || r >= parcelas_.size()) {
        MensagemSistema(u"Parcela não selecionada para exclusão !"_s, u"I"_s);
        return;
    }
    const QString recusa = RecusaEdicaoParcela(parcelas_[r], true, false);
    if (!recusa.isEmpty()) {
        MensagemSistema(recusa, u"I"_s);
        return;
    }
    if (!ConfirmacaoSistema(u"Confirma a exclusão da parcela ?"_s, u"N"_s))
        return;
    parcelas_.removeAt(r);
    parcelasAMao_ = true;
    const double comissao = valorDe(dbeComissao->text());
    if (comissao != 0)
        RateiaComissaoParcelas(parcelas_, comissao);
    mostraParcelas();
}

void TfrmTitulo::botoesParcela(bool ligados)
{
    for (QWidget *w : std::initializer_list<QWidget *>{btnNovaParcela, btnAlterarParcela,
                                                        btnExcluirParcela, btnComissao})
        w->setEnabled(ligados);
}

void TfrmTitulo::btnComissaoClick()
{
    if (!editando_ || pnlParcela->isVisible() || pnlComissao->isVisible())
        return;
    const int r = grdParcelas->currentRow();
    if (parcelas_.isEmpty() || r < 0 || r >= parcelas_.size()) {
        MensagemSistema(u"Não há parcelas para edição!"_s, u"I"_s);
        return;
    }
    const ParcelaTitulo &p = parcelas_[r];
    dbeVrComissaoParcela->setText(dinheiro(p.vrComissao));
    dbeDtBxComissao->setText(textoData(p.dtBxComissao));
    dblUsuarioBxComissao->setCurrentIndex(
        std::max(0, dblUsuarioBxComissao->findData(p.codUserBxComissao)));
    botoesParcela(false);
    pnlComissao->show();
    dbeVrComissaoParcela->setFocus();
}

void TfrmTitulo::btnSalvarComissaoClick()
{
    const int r = grdParcelas->currentRow();
    if (!pnlComissao->isVisible() || r < 0 || r >= parcelas_.size())
        return;
    ComissaoParcela c;
    c.valor = valorDe(dbeVrComissaoParcela->text());
    c.dtBx = lerDataBR(dbeDtBxComissao->text()).value_or(QDate());
    c.codUser = dblUsuarioBxComissao->currentData().toInt();
    c.nomeUser = dblUsuarioBxComissao->currentText().trimmed();
    ParcelaTitulo p = parcelas_[r];
    const QString recusa = AplicaComissaoParcela(p, c, db::DataServidor(db_).date());
    if (!recusa.isEmpty()) {
        MensagemSistema(recusa, u"I"_s);
        dbeDtBxComissao->setFocus();
        return;
    }
    parcelas_[r] = p;
    btnCancelarComissaoClick();
    mostraParcelas();
    grdParcelas->selectRow(r);
}

void TfrmTitulo::btnCancelarComissaoClick()
{
    pnlComissao->hide();
    botoesParcela(editando_);
}

} // namespace tarvo::receivables
