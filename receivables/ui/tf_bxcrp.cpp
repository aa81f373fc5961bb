/*
 * Builds the settlement window in code: its fields, two grids and buttons, the signal wiring, and
 * the lists read from the database. The constructor creates the layout first, lets the monta
 * methods add their blocks from top to bottom, opens the work rows, fills the lists and ends with
 * a reset through btnCancelarClick. Button handlers are called through ui::guarded, and edits in
 * the title grid are queued so that a redraw cannot delete the cell that signalled. Lists carry
 * their codes as item data, which codigoDe and the save read back.
 */
#include "receivables/ui/tf_bxcrp.h"

#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/core/messages.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "receivables/settlement_work_rows.h"
#include "receivables/ui/frm_mot_canc_bx_cr.h"
#include "treasury/tdm_caixa_e_bancos.h"

#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::receivables {

namespace {

using namespace Qt::StringLiterals;

// The account's HISTORICO_PADRAO, kept in its item of cbbConta.
constexpr int papelHistorico = Qt::UserRole + 1;

// The object name makes the field reachable through findChild, and the width is a minimum that the
// layout may exceed.
QLineEdit *campoBx(QWidget *parent, const QString &name, int width, bool readOnly = false)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(readOnly);
    e->setMinimumWidth(width);
    return e;
}

QPushButton *botaoBx(QWidget *parent, const QString &name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    // With auto-default off, Enter in a field does not press this button when the window sits
    // inside a dialog.
    b->setAutoDefault(false);
    return b;
}

QComboBox *listaBx(QWidget *parent, const QString &name, int width)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    c->setMinimumWidth(width);
    return c;
}

// The number of titles fixes the number of columns. The grid starts without rows and closed to
// editing; DBGrid1 gets its edit triggers later, in montaBotoes.
QTableWidget *gradeBx(QWidget *parent, const QString &name, const QStringList &titulos)
{
    auto *g = new QTableWidget(0, int(titulos.size()), parent);
    g->setObjectName(name);
    g->setHorizontalHeaderLabels(titulos);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->verticalHeader()->setVisible(false);
    return g;
}

// Uses two neighbouring columns: with column 4 the caption goes to 4 and the field to 5, so
// callers step by two. The field must already have its parent, because the caption is created on
// the same one. The buddy link is also how preencheListas finds the caption of a field it hides.
void rotuloBx(QGridLayout *grid, int row, int column, const QString &text, QWidget *field)
{
    auto *l = new QLabel(text, field->parentWidget());
    l->setBuddy(field);
    grid->addWidget(l, row, column);
    grid->addWidget(field, row, column + 1);
}

// One function for the whole process, held in a local static so that it exists at first use,
// whatever the order in which registrations run. It is returned by reference because the same
// access serves to install it and to call it.
std::function<void(db::Database &, const QString &)> &abreCancelamentoBoletoInstalado()
{
    static std::function<void(db::Database &, const QString &)> abre;
    return abre;
}

} // namespace

// A later call replaces the function installed before. Windows already open follow the change,
// since they look it up at the moment of use.
void TF_bxcrp::DefineAbreCancelamentoBoleto(
    std::function<void(db::Database &db, const QString &seuNumero)> abre)
{
    abreCancelamentoBoletoInstalado() = std::move(abre);
}

QString TF_bxcrp::Caption()
{
    return u":: Baixa de Títulos CR ::"_s;
}

TF_bxcrp::TF_bxcrp(QWidget *parent) : TF_bxcrp(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// Keeps only the address of db, so the connection must outlive the window. Closing deletes the
// window, so it has to be created with new, and a caller must not use its pointer once the
// deletion has run.
TF_bxcrp::TF_bxcrp(db::Database &db, QWidget *parent)
    : QWidget(parent), db_(&db), rows_(std::make_unique<SettlementWorkRows>(db, true))
{
    setObjectName(u"F_bxcrp"_s);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 2);
    montaChave(this);
    // These sixteen titles pair by position with the sixteen field names that exibeGrades passes
    // for this grid. Adding or moving a column means changing both lists, and the column numbers
    // given to DBGrid1Editado shift too: Desconto is column 6 today.
    DBGrid1 = gradeBx(this, u"DBGrid1"_s,
                      {u"Seq"_s, u"Título"_s, u"Parcela"_s, u"Tipo"_s, u"Série"_s,
                       u"Data Vecto"_s, u"Desconto"_s, u"Juros"_s, u"Data Pagto"_s,
                       u"Valor Docto"_s, u"Valor Pago"_s, u"Tipo Liq."_s, u"Vlr. Saldo"_s,
                       u"Vecto Saldo"_s, u"Nome Fantasia"_s, u"Razão Social"_s});
    layout->addWidget(DBGrid1, 2);
    montaPagamentos(this);
    montaCaixa(this);
    montaBotoes(this);
    // The outcome of exec is not looked at: a closed dialog hands over whatever reason it holds,
    // and btnCancelarBaixaClick refuses one that is too short. As a public member, this question
    // can be replaced without opening a dialog.
    perguntaJustificativa = [this] {
        TfrmMotCancBxCR dialogo(this);
        dialogo.exec();
        return dialogo.JustificativaCancBaixa();
    };
    digitaCheque = [this] {
        treasury::TfrmTs_DigChq dialogo(this);
        if (dialogo.exec() != QDialog::Accepted)
            return treasury::ChequeDigitado();
        return dialogo.Cheque();
    };
    // Both outputs are overwritten even when the dialog is just closed, so callers cannot count on
    // their earlier values surviving.
    digitaProprietario = [this](QString &nome, QString &cpfCnpj) {
        treasury::TfrmTs_DigChq2 dialogo(this);
        dialogo.exec();
        nome = dialogo.Nome;
        cpfCnpj = dialogo.CpfCnpj;
    };
    // The installed function is tested at call time, so a missing registration ends in a message
    // instead of a call to an empty std::function, which would throw.
    abreCancelamentoBoleto = [this](const QString &seuNumero) {
        if (abreCancelamentoBoletoInstalado())
            abreCancelamentoBoletoInstalado()(*db_, seuNumero);
        else
            MensagemSistema(u"Rotina ainda não disponível"_s, u"I"_s);
    };
    // The order matters: the rows must be open before btnCancelarClick empties and shows them, and
    // the lists must be filled before it selects their first item.
    rows_->Abre();
    preencheListas();
    btnCancelarClick();
}

// Members such as rows_ are destroyed right after this body, while the child widgets live on until
// the QWidget destructor deletes them.
TF_bxcrp::~TF_bxcrp()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

// Needs the window's layout to be a QVBoxLayout already, as the static_cast at the end does not
// check it; the same holds for the other monta methods.
void TF_bxcrp::montaChave(QWidget *parent)
{
    auto *grid = new QGridLayout;
    Etitulo = campoBx(parent, u"Etitulo"_s, 90);
    // Nine digits stay within the range of an int, so chaveDigitada can convert typed text without
    // overflow. Text set by code does not pass through the validator.
    Etitulo->setValidator(new QIntValidator(0, 999999999, Etitulo));
    Etipo = listaBx(parent, u"Etipo"_s, 70);
    edtParcela = campoBx(parent, u"edtParcela"_s, 40);
    edtParcela->setValidator(new QIntValidator(0, 9999, edtParcela));
    edtSerie = campoBx(parent, u"edtSerie"_s, 40);
    dblcboxFil = listaBx(parent, u"dblcboxFil"_s, 160);
    rotuloBx(grid, 0, 0, u"Título"_s, Etitulo);
    rotuloBx(grid, 0, 2, u"Tipo"_s, Etipo);
    rotuloBx(grid, 0, 4, u"Parcela"_s, edtParcela);
    rotuloBx(grid, 0, 6, u"Série"_s, edtSerie);
    rotuloBx(grid, 0, 8, u"Filial"_s, dblcboxFil);
    edtVlrPar = campoBx(parent, u"edtVlrPar"_s, 90, true);
    edtVencto = campoBx(parent, u"edtVencto"_s, 80, true);
    rotuloBx(grid, 1, 0, u"Valor Parcela"_s, edtVlrPar);
    rotuloBx(grid, 1, 2, u"Vencimento"_s, edtVencto);
    DBEdit1 = campoBx(parent, u"DBEdit1"_s, 60, true);
    DBEdit2 = campoBx(parent, u"DBEdit2"_s, 100, true);
    rotuloBx(grid, 0, 10, u"Cliente"_s, DBEdit1);
    grid->addWidget(DBEdit2, 1, 10, 1, 2);
    btnAdi_Titulo = botaoBx(parent, u"btnAdi_Titulo"_s, u"A&dicionar"_s);
    grid->addWidget(btnAdi_Titulo, 1, 9);
    btnExcluirPagtoTit = botaoBx(parent, u"btnExcluirPagtoTit"_s, u"Excluir"_s);
    btnExcluirPagtoTit->setToolTip(u"Excluir (CTRL + Delete)"_s);
    grid->addWidget(btnExcluirPagtoTit, 1, 8);
    BitBtn2 = botaoBx(parent, u"BitBtn2"_s, u"Totais"_s);
    BitBtn2->setToolTip(u"Totais"_s);
    grid->addWidget(BitBtn2, 1, 7);
    btnTit_Aberto_Cliente =
        botaoBx(parent, u"btnTit_Aberto_Cliente"_s, u"&Titulos Abertos do Cliente"_s);
    grid->addWidget(btnTit_Aberto_Cliente, 1, 4, 1, 3);
    // Only type NF lets the series be typed; any other type forces it to 0. Going from another
    // type to NF unlocks the field but leaves the 0 in place. The connection exists before the
    // types are loaded, so the first item added already sets the right state.
    connect(Etipo, &QComboBox::currentTextChanged, this, [this](const QString &t) {
        edtSerie->setReadOnly(t.trimmed() != u"NF"_s);
        if (t.trimmed() != u"NF"_s)
            edtSerie->setText(u"0"_s);
    });
    static_cast<QVBoxLayout *>(layout())->addLayout(grid);
}

void TF_bxcrp::montaPagamentos(QWidget *parent)
{
    auto *grupo = new QGroupBox(u"Forma de Pagamento"_s, parent);
    grupo->setObjectName(u"grpFormaPagto"_s);
    auto *grid = new QGridLayout(grupo);
    dbeValorRec = campoBx(grupo, u"dbeValorRec"_s, 90);
    dblcboxFormaPagto = listaBx(grupo, u"dblcboxFormaPagto"_s, 180);
    dbeDataPagto = campoBx(grupo, u"dbeDataPagto"_s, 80);
    // With this mask, text() returns the slashes even when nothing was typed, so isEmpty cannot
    // detect a blank date; btnAdicionarClick parses the text instead.
    dbeDataPagto->setInputMask(u"99/99/9999;_"_s);
    dbeCmc7 = campoBx(grupo, u"dbeCmc7"_s, 220);
    rotuloBx(grid, 0, 0, u"Valor Recebido"_s, dbeValorRec);
    rotuloBx(grid, 0, 2, u"Forma de Pagamento"_s, dblcboxFormaPagto);
    rotuloBx(grid, 0, 4, u"Data do Pagto"_s, dbeDataPagto);
    rotuloBx(grid, 1, 0, u"CMC7"_s, dbeCmc7);
    btnCadChq = botaoBx(grupo, u"btnCadChq"_s, u"Cheque"_s);
    btnCadChq->setToolTip(u"Digitar Cheque"_s);
    grid->addWidget(btnCadChq, 1, 3);
    dbeCmc7->setEnabled(false);
    btnCadChq->setEnabled(false);
    btnAdicionar = botaoBx(grupo, u"btnAdicionar"_s, u"&Adicionar FPG"_s);
    btnExcluir = botaoBx(grupo, u"btnExcluir"_s, u"&Excluir"_s);
    grid->addWidget(btnAdicionar, 1, 4);
    grid->addWidget(btnExcluir, 1, 5);
    // The eight titles follow the order of the eight payment fields listed in exibeGrades.
    dbgFormaPagto = gradeBx(grupo, u"dbgFormaPagto"_s,
                            {u"Forma Pagto"_s, u"Valor Recebido"_s, u"Data Pagto"_s,
                             u"Data Movto"_s, u"CMC7"_s, u"Nome"_s, u"CPF/CNPJ"_s,
                             u"Usuario"_s});
    grid->addWidget(dbgFormaPagto, 2, 0, 1, 6);
    edtVlrDocto = campoBx(grupo, u"edtVlrDocto"_s, 100, true);
    edtVlrTotRec = campoBx(grupo, u"edtVlrTotRec"_s, 100, true);
    rotuloBx(grid, 3, 0, u"Valor Total Doctos"_s, edtVlrDocto);
    rotuloBx(grid, 3, 2, u"Valor Total Recebido"_s, edtVlrTotRec);
    static_cast<QVBoxLayout *>(layout())->addWidget(grupo, 1);
}

// The text of btnIntegracaoCP is the panel's state: a plus sign means folded, which is why the
// panel is hidden at the end here. Changing one without the other would make the first click do
// the opposite.
void TF_bxcrp::montaCaixa(QWidget *parent)
{
    auto *linha = new QHBoxLayout;
    btnIntegracaoCP = botaoBx(parent, u"btnIntegracaoCP"_s, u"+"_s);
    btnIntegracaoCP->setFixedWidth(28);
    linha->addWidget(btnIntegracaoCP);
    linha->addWidget(new QLabel(u"Lançamento Caixa e Bancos"_s, parent));
    linha->addStretch(1);
    pnlIntegracaoCB = new QGroupBox(parent);
    pnlIntegracaoCB->setObjectName(u"pnlIntegracaoCB"_s);
    auto *grid = new QGridLayout(pnlIntegracaoCB);
    cbbPortador = listaBx(pnlIntegracaoCB, u"cbbPortador"_s, 180);
    cbbConta = listaBx(pnlIntegracaoCB, u"cbbConta"_s, 180);
    edtHistorico = campoBx(pnlIntegracaoCB, u"edtHistorico"_s, 220);
    edtHistorico->setMaxLength(50);
    cbbPortadorCP = listaBx(pnlIntegracaoCB, u"cbbPortadorCP"_s, 180);
    rotuloBx(grid, 0, 0, u"Portador"_s, cbbPortador);
    rotuloBx(grid, 0, 2, u"Conta"_s, cbbConta);
    rotuloBx(grid, 1, 0, u"Histórico"_s, edtHistorico);
    rotuloBx(grid, 1, 2, u"Portador (Contra-Partida)"_s, cbbPortadorCP);
    // The password box is a child of the cash panel, so showing it has no visible effect while the
    // panel is folded; btnSalvarClick shows both.
    pnlSenha = new QGroupBox(pnlIntegracaoCB);
    pnlSenha->setObjectName(u"pnlSenha"_s);
    auto *senha = new QHBoxLayout(pnlSenha);
    senha->addWidget(new QLabel(u"Senha:"_s, pnlSenha));
    edtSenha = campoBx(pnlSenha, u"edtSenha"_s, 120);
    edtSenha->setEchoMode(QLineEdit::Password);
    sbtOk = botaoBx(pnlSenha, u"sbtOk"_s, u"Ok"_s);
    senha->addWidget(edtSenha);
    senha->addWidget(sbtOk);
    grid->addWidget(pnlSenha, 0, 4, 2, 1);
    pnlSenha->hide();
    pnlIntegracaoCB->hide();
    auto *v = static_cast<QVBoxLayout *>(layout());
    v->addLayout(linha);
    v->addWidget(pnlIntegracaoCB);
}

void TF_bxcrp::montaBotoes(QWidget *parent)
{
    auto *linha = new QHBoxLayout;
    btnAjuda = botaoBx(parent, u"btnAjuda"_s, u"Ajuda"_s);
    linha->addWidget(btnAjuda);
    linha->addStretch(1);
    btnCancelarBaixa = botaoBx(parent, u"btnCancelarBaixa"_s, u"Cancelar Baixa"_s);
    btnSalvar = botaoBx(parent, u"btnSalvar"_s, u"&Salvar"_s);
    btnCancelar = botaoBx(parent, u"btnCancelar"_s, u"&Cancelar"_s);
    btnImp = botaoBx(parent, u"btnImp"_s, u"Imprimir"_s);
    btnFechar = botaoBx(parent, u"btnFechar"_s, u"&Fechar"_s);
    for (QPushButton *b : {btnCancelarBaixa, btnSalvar, btnCancelar, btnImp, btnFechar})
        linha->addWidget(b);
    static_cast<QVBoxLayout *>(layout())->addLayout(linha);
    // Takes a member function pointer so that the handlers share one wrapper. The window is the
    // context object, so the connection ends with it.
    const auto liga = [this](QPushButton *b, void (TF_bxcrp::*handler)()) {
        connect(b, &QPushButton::clicked, this, [this, handler] { ui::guarded([this, handler] { (this->*handler)(); }); });
    };
    liga(btnAdi_Titulo, &TF_bxcrp::btnAdi_TituloClick);
    liga(btnAdicionar, &TF_bxcrp::btnAdicionarClick);
    liga(btnExcluir, &TF_bxcrp::btnExcluirClick);
    liga(btnSalvar, &TF_bxcrp::btnSalvarClick);
    // Ok beside the password is simply a second save: the handler collects the fields again, this
    // time with the password filled in.
    liga(sbtOk, &TF_bxcrp::btnSalvarClick);
    liga(btnCancelar, &TF_bxcrp::btnCancelarClick);
    liga(btnCancelarBaixa, &TF_bxcrp::btnCancelarBaixaClick);
    liga(btnImp, &TF_bxcrp::btnImpClick);
    liga(btnIntegracaoCP, &TF_bxcrp::btnIntegracaoCPClick);
    liga(btnAjuda, &TF_bxcrp::btnAjudaClick);
    liga(btnExcluirPagtoTit, &TF_bxcrp::btnExcluirPagtoTitClick);
    liga(BitBtn2, &TF_bxcrp::BitBtn2Click);
    liga(btnCadChq, &TF_bxcrp::btnCadChqClick);
    liga(btnTit_Aberto_Cliente, &TF_bxcrp::btnTit_Aberto_ClienteClick);
    // The chosen account's standard history; a blank choice clears it.
    connect(cbbConta, &QComboBox::activated, this, [this] {
        edtHistorico->setText(cbbConta->currentData(papelHistorico).toString().trimmed());
    });
    // Queued: redisplaying the grid deletes the item or list that signalled.
    DBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    // Row, column and text are copied now because the item may be gone when the queued call runs.
    // Programmatic filling does not arrive here, as exibeGrades blocks the grid's signals.
    connect(DBGrid1, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        const int linha = item->row(), coluna = item->column();
        const QString texto = item->text();
        QMetaObject::invokeMethod(
            this,
            [this, linha, coluna, texto] {
                ui::guarded([&] { DBGrid1Editado(linha, coluna, texto); });
            },
            Qt::QueuedConnection);
    });
    // Unlike activated, this signal also follows changes made by code, starting with the first
    // item that preencheListas adds.
    connect(dblcboxFormaPagto, &QComboBox::currentIndexChanged, this,
            [this] { ui::guarded([this] { dblcboxFormaPagtoExit(); }); });
    connect(dbeCmc7, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { dbeCmc7Exit(); }); });
    auto *excluiLinha = new QAction(DBGrid1);
    excluiLinha->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    // The shortcut works while the grid itself has the focus, so Ctrl+Delete in a text field does
    // not remove a title.
    excluiLinha->setShortcutContext(Qt::WidgetShortcut);
    DBGrid1->addAction(excluiLinha);
    connect(excluiLinha, &QAction::triggered, this,
            [this] { ui::guarded([this] { btnExcluirPagtoTitClick(); }); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    connect(edtSenha, &QLineEdit::returnPressed, this,
            [this] { ui::guarded([this] { btnSalvarClick(); }); });
}

// Runs once, from the constructor. The blank item of a list holds the value its readers take as no
// choice: a null variant for the payment form, 0 for holders and an empty string for accounts.
// Types have no blank item and no data, since their text is the key.
void TF_bxcrp::preencheListas()
{
    const int company = db::currentCompany();
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    QSqlQuery q = db_->exec(u"SELECT COD_TIP FROM CR_TIPODOCTO WHERE COD_EMP = ? ORDER BY COD_TIP"_s,
                            {company});
    while (q.next())
        Etipo->addItem(q.value(0).toString().trimmed());
    q = db_->exec(u"SELECT COD_DIV, NOME_FANTASIA FROM TDIVISAO WHERE COD_EMP = ? ORDER BY COD_DIV"_s,
                  {company});
    while (q.next())
        dblcboxFil->addItem(q.value(0).toString() + u" - "_s + q.value(1).toString().trimmed(),
                            q.value(0).toInt());
    q = db_->exec(u"SELECT COD_FPG, DESCRICAO FROM PV_FPG WHERE COD_EMP = ? ORDER BY DESCRICAO"_s,
                  {company});
    dblcboxFormaPagto->addItem(QString(), QVariant());
    while (q.next())
        dblcboxFormaPagto->addItem(q.value(1).toString().trimmed(), q.value(0).toInt());
    treasury::TdmCaixaeBancos cx(*db_);
    preenchePortadores();
    cbbPortadorCP->addItem(QString(), 0);
    // The code is padded to three digits for display, so 7 shows as 007 and 1234 stays whole; the
    // item data keeps the plain number.
    for (const auto &p : cx.PortadoresDoUsuario(company, user.userCode))
        cbbPortadorCP->addItem(
            QString::number(p.codPort).rightJustified(3, u'0') + u"-"_s + p.descricao, p.codPort);
    // Branch 1 is preselected, or the first one when there is no 1. This has to come before the
    // parameters are read, because double entry is looked up for the selected branch.
    const int idx = dblcboxFil->findData(1);
    dblcboxFil->setCurrentIndex(idx >= 0 ? idx : 0);
    // Without double entry there is no counterpart: its caption goes with the list.
    const bool partidaDobrada = cx.Parametros(company, codigoDe(dblcboxFil)).partidaDobrada;
    cbbPortadorCP->setVisible(partidaDobrada);
    for (QLabel *l : pnlIntegracaoCB->findChildren<QLabel *>())
        if (l->buddy() == cbbPortadorCP)
            l->setVisible(partidaDobrada);
    cbbConta->addItem(QString(), QString());
    for (const auto &c : cx.ContasCredito(company)) {
        // The code is padded with blanks to ten characters in the caption alone; the data keeps it
        // as it came, ready for the save.
        cbbConta->addItem(c.codCta.leftJustified(10, u' ') + u"-"_s + c.descricao, c.codCta);
        cbbConta->setItemData(cbbConta->count() - 1, c.historicoPadrao, papelHistorico);
    }
}

// The holders the user may move.
void TF_bxcrp::preenchePortadores()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    // Cleared first because btnCancelarClick calls this again to undo a reduced list; otherwise
    // the holders would appear twice.
    cbbPortador->clear();
    cbbPortador->addItem(QString(), 0);
    for (const auto &p :
         treasury::TdmCaixaeBancos(*db_).PortadoresDoUsuario(db::currentCompany(), user.userCode))
        cbbPortador->addItem(
            QString::number(p.codPort).rightJustified(3, u'0') + u"-"_s + p.descricao, p.codPort);
    portadorReduzido_ = false;
}

// An empty item and the one choice, chosen.
void TF_bxcrp::reduzLista(QComboBox *lista, const QString &texto, const QVariant &codigo)
{
    lista->clear();
    // The blank item's data follows the way the list is read: the account as text in vinculo, the
    // holders as numbers through codigoDe.
    lista->addItem(QString(), lista == cbbConta ? QVariant(QString()) : QVariant(0));
    lista->addItem(texto, codigo);
    lista->setCurrentIndex(1);
    // The flag tells btnCancelarClick that the holders must be read again from the database;
    // without it, a reset just goes back to the first item.
    if (lista == cbbPortador)
        portadorReduzido_ = true;
}

// Returns 0 for a blank item, an empty list or data that is not a number, so 0 cannot serve as a
// real code.
int TF_bxcrp::codigoDe(const QComboBox *combo) const
{
    return combo->currentData().toInt();
}

} // namespace tarvo::receivables
