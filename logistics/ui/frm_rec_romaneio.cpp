/*
 * Builds and drives the receipt window of a load: monta creates the pages, liga connects them to
 * their handlers, and the remaining methods put data into the widgets or lock and unlock them. The
 * header comes from cab_, which may be null, the arrival data the user can type comes from
 * chegada_, and the documents come from itens_. mostraCabecalho and mostraItens copy that state to
 * the screen. botoesNavegacao and botoesEdicao switch between browsing and editing, and touch no
 * data.
 */
#include "logistics/ui/frm_rec_romaneio.h"

#include "framework/core/format_float.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/tarvo_application.h"
#include "logistics/ui/campos_composicao.h"
#include "logistics/ui/rastreios_recebimento_vendas.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

// Returns a reference, so the constructor and the destructor can assign to the one static pointer
// behind instancia(). QPointer becomes null by itself when the window it points to is destroyed.
QPointer<TfrmRecRomaneio> &aberta()
{
    static QPointer<TfrmRecRomaneio> janela;
    return janela;
}

// textEdited fires for the user's typing but not for setText, so the setText inside does not call
// this again, and text loaded by mostraCabecalho keeps its case. setText also moves the cursor to
// the end: for a letter typed in the middle of a word, with the cursor at 2, the position is saved
// first and put back afterwards.
void maiusculas(QLineEdit *e)
{
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
        const int pos = e->cursorPosition();
        e->setText(t.toUpper());
        e->setCursorPosition(pos);
    });
}

QLabel *rotulo(const QString &texto, QWidget *campo, QWidget *parent)
{
    auto *l = new QLabel(texto, parent);
    l->setBuddy(campo);
    return l;
}

} // namespace

QString TfrmRecRomaneio::Caption()
{
    return u":: Recebimento ::"_s;
}

// Null while no window is open, so callers must test the result before using it.
TfrmRecRomaneio *TfrmRecRomaneio::instancia()
{
    return aberta().data();
}

TfrmRecRomaneio::TfrmRecRomaneio(QWidget *parent)
    : TfrmRecRomaneio(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmRecRomaneio::TfrmRecRomaneio(db::Database &db, QWidget *parent) : QWidget(parent), db_(db)
{
    setObjectName(u"frmRecRomaneio"_s);
    setWindowTitle(Caption());
    // Closing the window destroys it, so it has to be created with new, and a plain pointer to it
    // dangles after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    aberta() = this;
    // Default factory for the receipt's trackers: it calls Prepara with the company and the load
    // before returning, so the caller receives an object already prepared and owns it through the
    // unique_ptr.
    CriaRastreios = [this](int company, int romId) -> std::unique_ptr<RastreiosRecebimento> {
        auto r = std::make_unique<RastreiosRecebimentoVendas>(db_);
        r->Prepara(company, romId);
        return r;
    };
    // monta has to come first, because liga connects the widgets and actions that monta creates.
    monta();
    liga();
}

TfrmRecRomaneio::~TfrmRecRomaneio()
{
    // Only the window registered last may clear the pointer. If A is opened and then B, aberta()
    // holds B, and destroying A must leave it alone. Clearing it here also makes instancia()
    // return null while the base class destructors are still running.
    if (aberta() == this)
        aberta() = nullptr;
}

void TfrmRecRomaneio::monta()
{
    tlbRec = new QToolBar(this);
    tlbRec->setObjectName(u"tlbRec"_s);
    tlbRec->setToolButtonStyle(Qt::ToolButtonTextOnly);
    Alterar = acaoCompo(tlbRec, u"Alterar"_s, u"Alterar"_s, u"Ctrl+A"_s, this);
    Salvar = acaoCompo(tlbRec, u"Salvar"_s, u"Salvar"_s, u"Ctrl+S"_s, this);
    Cancelar = acaoCompo(tlbRec, u"Cancelar"_s, u"Cancelar"_s, u"Ctrl+C"_s, this);
    Pesquisar = acaoCompo(tlbRec, u"Pesquisar"_s, u"Pesquisar"_s, u"Ctrl+P"_s, this);
    // These four are created with nullptr in place of the toolbar. Their buttons are on the first
    // page, and liga ties each button to its action, so that the shortcut and the click run the
    // same code.
    actIncluir = acaoCompo(nullptr, u"actIncluir"_s, u"&Incluir"_s, u"Ctrl+I"_s, this);
    actAlterar = acaoCompo(nullptr, u"actAlterar"_s, u"Alte&rar"_s, u"Ctrl+R"_s, this);
    actExcluir = acaoCompo(nullptr, u"actExcluir"_s, u"&Excluir"_s, u"Ctrl+E"_s, this);
    actOcorencias = acaoCompo(nullptr, u"actOcorencias"_s, u"&Ocorrências"_s, u"Ctrl+O"_s, this);

    pgcRec = new QTabWidget(this);
    pgcRec->setObjectName(u"pgcRec"_s);
    // The order of the tabs gives the page numbers. liga tests for page 1, the delivery page, to
    // start calculaPesos, so a tab inserted before it means changing that test as well.
    pgcRec->addTab(montaCadastro(), u"Dad&os Cadastrais"_s);
    pgcRec->addTab(montaEntrega(), u"Dados da Entre&ga"_s);
    pgcRec->addTab(montaDespesas(), u"&Despesas"_s);
    pgcRec->addTab(montaAuditoria(), u"Auditoria"_s);
    pgcRec->addTab(montaMDFe(), u"Dados MDFe"_s);
    pgcRec->addTab(montaStatus(), u"Status MDFe"_s);

    stbRec = new QStatusBar(this);
    stbRec->setObjectName(u"stbRec"_s);
    stbRec->setSizeGripEnabled(false);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tlbRec);
    layout->addWidget(pgcRec, 1);
    layout->addWidget(montaRodape());
    layout->addWidget(stbRec);
}

QWidget *TfrmRecRomaneio::montaCadastro()
{
    auto *pagina = new QWidget(this);
    auto *g = new QGridLayout(pagina);
    dbeNum = caixaCompo(u"dbeNum"_s, pagina, true);
    dbeData = caixaCompo(u"dbeData"_s, pagina, true);
    dbeVeiculo = new QComboBox(pagina);
    dbeVeiculo->setObjectName(u"dbeVeiculo"_s);
    dbeMotorista = new QComboBox(pagina);
    dbeMotorista->setObjectName(u"dbeMotorista"_s);
    for (QComboBox *c : {dbeVeiculo, dbeMotorista}) {
        // The width is taken from 14 characters and not from the longest entry, so a long model or
        // driver name does not widen the form.
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(14);
        c->setEnabled(false);
    }
    // Keeps the plate in step with the vehicle the user picks. The blank entry carries a null code
    // and clears the plate, as does a missing header. dbePlaca is created only after this connect,
    // which works because the combo is still empty here and the lambda reads the member when the
    // signal arrives.
    connect(dbeVeiculo, &QComboBox::currentIndexChanged, this, [this] {
        const QVariant vei = dbeVeiculo->currentData();
        dbePlaca->setText(vei.isNull() || !cab_
                              ? QString()
                              : db_.scalar(u"SELECT PLACA FROM LG_VEICULO WHERE COD_EMP = ? AND"
                                           " COD_VEI = ?"_s,
                                           {cab_->codEmp(), vei})
                                    .toString()
                                    .trimmed());
    });
    dbePlaca = caixaCompo(u"dbePlaca"_s, pagina, true);
    dbeAjudante = caixaCompo(u"dbeAjudante"_s, pagina, true);
    dbeConferente = caixaCompo(u"dbeConferente"_s, pagina, true);
    dbeDatHorSai = caixaCompo(u"dbeDatHorSai"_s, pagina, true);
    dbeKMIni = caixaCompo(u"dbeKMIni"_s, pagina, true);
    dbeItnCod = caixaCompo(u"dbeItnCod"_s, pagina, true);
    edtItnDes = caixaCompo(u"edtItnDes"_s, pagina, true);
    // Arrival time and final mileage are the two text boxes of this page that botoesEdicao
    // unlocks; the others only display the header.
    dbeDatHorChg = caixaCompo(u"dbeDatHorChg"_s, pagina);
    dbeDatHorChg->setPlaceholderText(u"dd/mm/aaaa hh:mm"_s);
    dbeKMFim = caixaNumeroCompo(u"dbeKMFim"_s, pagina, 9);
    dbeFilialMDFe = caixaCompo(u"dbeFilialMDFe"_s, pagina, true);
    const QList<std::pair<QString, QWidget *>> campos{{u"Número"_s, dbeNum},
                                                      {u"Data"_s, dbeData},
                                                      {u"Veículo"_s, dbeVeiculo},
                                                      {u"Placa"_s, dbePlaca},
                                                      {u"Motorista"_s, dbeMotorista},
                                                      {u"Ajudante"_s, dbeAjudante},
                                                      {u"Conferente"_s, dbeConferente},
                                                      {u"Filial MDF-e"_s, dbeFilialMDFe},
                                                      {u"Data/Hora Saída"_s, dbeDatHorSai},
                                                      {u"Kilometragem Saída"_s, dbeKMIni},
                                                      {u"Data/Hora Chegada"_s, dbeDatHorChg},
                                                      {u"Kilometragem Chegada"_s, dbeKMFim}};
    for (qsizetype i = 0; i < campos.size(); ++i) {
        // Two label and field pairs fit on each row, using columns 0 and 1, then 2 and 3. For i =
        // 5 this gives row 2, with the label in column 2 and the field in column 3.
        const int linha = int(i / 2), coluna = int(i % 2) * 2;
        g->addWidget(rotulo(campos[i].first, campos[i].second, pagina), linha, coluna);
        g->addWidget(campos[i].second, linha, coluna + 1);
    }
    // The 12 fields fill rows 0 to 5, so the itinerary goes to row 6, the documents to 7 and the
    // buttons to 8. The division rounds down: with 13 fields the last one would share row 6 with
    // the itinerary, so the count must stay even or the division must round up.
    const int linhaItn = int(campos.size() / 2);
    g->addWidget(rotulo(u"Itinerário"_s, dbeItnCod, pagina), linhaItn, 0);
    auto *itn = new QHBoxLayout;
    dbeItnCod->setMaximumWidth(80);
    itn->addWidget(dbeItnCod);
    itn->addWidget(edtItnDes, 1);
    g->addLayout(itn, linhaItn, 1, 1, 3);

    // The nine columns have the order of the value list in mostraItens. Column 5, widened below,
    // holds the customer's name.
    dbgItens = new QTableWidget(0, 9, pagina);
    dbgItens->setObjectName(u"dbgItens"_s);
    dbgItens->setHorizontalHeaderLabels({u"Seq"_s, u"Filial"_s, u"Num. Pedido"_s, u"Tipo Docto"_s,
                                         u"Série"_s, u"Nome Fantasia"_s, u"Ocorrencia"_s,
                                         u"Obs. Saída"_s, u"Tipo de Movimento"_s});
    dbgItens->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgItens->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgItens->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgItens->horizontalHeader()->setStretchLastSection(true);
    dbgItens->verticalHeader()->hide();
    dbgItens->setColumnWidth(5, 200);
    g->addWidget(dbgItens, linhaItn + 1, 0, 1, 4);
    g->setRowStretch(linhaItn + 1, 1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    btnIncluir = botaoCompo(u"btnIncluir"_s, u"&Incluir"_s, pagina);
    btnAlterar = botaoCompo(u"btnAlterar"_s, u"Alte&rar"_s, pagina);
    btnExcluir = botaoCompo(u"btnExcluir"_s, u"&Excluir"_s, pagina);
    btnRecLote = botaoCompo(u"btnRecLote"_s, u"Recebto em &Lote"_s, pagina);
    btnOcorrencias = botaoCompo(u"btnOcorrencias"_s, u"&Ocorrências"_s, pagina);
    auto *seq = new QGroupBox(u"Ajustar Seq."_s, pagina);
    auto *hs = new QHBoxLayout(seq);
    btnCimaUm = botaoCompo(u"btnCimaUm"_s, u"Acima"_s, seq);
    btnCimaUm->setToolTip(u"Acima"_s);
    btnBaixoUm = botaoCompo(u"btnBaixoUm"_s, u"Abaixo"_s, seq);
    btnBaixoUm->setToolTip(u"Abaixo"_s);
    hs->addWidget(btnCimaUm);
    hs->addWidget(btnBaixoUm);
    auto *botoes = new QHBoxLayout;
    for (QPushButton *b : {btnIncluir, btnAlterar, btnExcluir, btnRecLote, btnOcorrencias})
        botoes->addWidget(b);
    botoes->addStretch();
    botoes->addWidget(seq);
    g->addLayout(botoes, linhaItn + 2, 0, 1, 4);
    return pagina;
}

// Mixes two sources: what left with the load is shown from cab_, while the return note and
// dbeQtdEngChg come from chegada_ and are the fields that open for editing. liga calls
// calculaPesos when this page is entered during an edit.
QWidget *TfrmRecRomaneio::montaEntrega()
{
    auto *pagina = new QWidget(this);
    auto *f = new QFormLayout(pagina);
    dbeQtdEngSai = caixaCompo(u"dbeQtdEngSai"_s, pagina, true);
    dbePesBru = caixaCompo(u"dbePesBru"_s, pagina, true);
    dbePesLiq = caixaCompo(u"dbePesLiq"_s, pagina, true);
    dbeQtdEnt = caixaCompo(u"dbeQtdEnt"_s, pagina, true);
    dbeObsSai = caixaCompo(u"dbeObsSai"_s, pagina, true);
    dbeObsEnt = caixaCompo(u"dbeObsEnt"_s, pagina, false, 80);
    dbeQtdEngChg = caixaNumeroCompo(u"dbeQtdEngChg"_s, pagina, 4);
    for (QLineEdit *e : {dbePesBru, dbePesLiq})
        e->setAlignment(Qt::AlignRight);
    maiusculas(dbeObsEnt);
    f->addRow(u"Qtd. Eng."_s, dbeQtdEngSai);
    f->addRow(u"Peso Bruto"_s, dbePesBru);
    f->addRow(u"Peso Liquido"_s, dbePesLiq);
    f->addRow(u"Qtd. Entrega"_s, dbeQtdEnt);
    f->addRow(u"Obs. Saída"_s, dbeObsSai);
    f->addRow(u"Obs. Retorno"_s, dbeObsEnt);
    f->addRow(u"Qtd. Eng. Chegada"_s, dbeQtdEngChg);
    return pagina;
}

// Both fields show chegada_ and follow the edit mode.
QWidget *TfrmRecRomaneio::montaDespesas()
{
    auto *pagina = new QWidget(this);
    auto *f = new QFormLayout(pagina);
    dbeVlrRetDsp = caixaCompo(u"dbeVlrRetDsp"_s, pagina);
    dbeVlrRetDsp->setAlignment(Qt::AlignRight);
    dbeVlrRetDsp->setMaximumWidth(140);
    dbeObsRetDsp = caixaCompo(u"dbeObsRetDsp"_s, pagina, false, 50);
    maiusculas(dbeObsRetDsp);
    f->addRow(u"Retirada para Despesa"_s, dbeVlrRetDsp);
    f->addRow(u"Motivo"_s, dbeObsRetDsp);
    return pagina;
}

QWidget *TfrmRecRomaneio::montaAuditoria()
{
    auto *pagina = new QWidget(this);
    auto *f = new QFormLayout(pagina);
    dbeUsuaIncalt = caixaCompo(u"dbeUsuaIncalt"_s, pagina, true);
    dbeUsuario = caixaCompo(u"dbeUsuario"_s, pagina, true);
    dbeDtIncalt = caixaCompo(u"dbeDtIncalt"_s, pagina, true);
    f->addRow(u"Usuário Alteração"_s, dbeUsuaIncalt);
    f->addRow(u"Usuário Cadastro"_s, dbeUsuario);
    f->addRow(u"Dt.Hora"_s, dbeDtIncalt);
    return pagina;
}

QWidget *TfrmRecRomaneio::montaMDFe()
{
    auto *pagina = new QWidget(this);
    auto *v = new QVBoxLayout(pagina);
    auto *vale = new QGroupBox(u"Vale Pedágio"_s, pagina);
    auto *f = new QFormLayout(vale);
    chkValePedagio = new QCheckBox(u"Utiliza Vale Pedágio"_s, vale);
    chkValePedagio->setObjectName(u"chkValePedagio"_s);
    // Stays disabled in both modes, since neither botoesEdicao nor botoesNavegacao touches it.
    // mostraCabecalho ticks it only when the column holds "S"; an empty value or a missing header
    // leaves it unticked.
    chkValePedagio->setEnabled(false);
    dbeNumCompra = caixaCompo(u"dbeNumCompra"_s, vale, true);
    dbeCnpjForn = caixaCompo(u"dbeCnpjForn"_s, vale, true);
    dbeCnpjPagador = caixaCompo(u"dbeCnpjPagador"_s, vale, true);
    f->addRow(chkValePedagio);
    f->addRow(u"Número da Compra"_s, dbeNumCompra);
    f->addRow(u"CNPJ Fornecedor"_s, dbeCnpjForn);
    f->addRow(u"CNPJ Pagador"_s, dbeCnpjPagador);
    v->addWidget(vale);
    mmoInfAdicionais = new QPlainTextEdit(pagina);
    mmoInfAdicionais->setObjectName(u"mmoInfAdicionais"_s);
    mmoInfComplementares = new QPlainTextEdit(pagina);
    mmoInfComplementares->setObjectName(u"mmoInfComplementares"_s);
    for (QPlainTextEdit *m : {mmoInfAdicionais, mmoInfComplementares})
        m->setReadOnly(true);
    v->addWidget(new QLabel(u"Informações adicionais (de interesse do Fisco)"_s, pagina));
    v->addWidget(mmoInfAdicionais);
    v->addWidget(
        new QLabel(u"Informações complementares (de interesse do Contribuinte)"_s, pagina));
    v->addWidget(mmoInfComplementares);
    return pagina;
}

QWidget *TfrmRecRomaneio::montaStatus()
{
    auto *pagina = new QWidget(this);
    auto *g = new QGridLayout(pagina);
    // Matched by position with the status list in mostraCabecalho, so a label added, removed or
    // moved here needs the same change there.
    static const char16_t *const rotulos[] = {u"Número MDF-e",
                                              u"Série",
                                              u"Situação",
                                              u"Protocolo Autorização",
                                              u"Data Autorização",
                                              u"Usuário Registro",
                                              u"Protocolo Encerramento",
                                              u"Data Encerramento",
                                              u"Usuário Encerramento",
                                              u"Protocolo Cancelamento",
                                              u"Data Cancelamento",
                                              u"Usuário Cancelamento",
                                              u"Chave de Acesso"};
    int i = 0;
    for (const char16_t *r : rotulos) {
        QLineEdit *e = caixaCompo(u"dbeStatus%1"_s.arg(i), pagina, true);
        // Appended in label order, which makes camposStatus[i] the box of rotulos[i]. The list is
        // not cleared first, so this method must run once per window, as monta does.
        camposStatus << e;
        const int linha = i / 2, coluna = (i % 2) * 2;
        g->addWidget(rotulo(QString::fromUtf16(r), e, pagina), linha, coluna);
        // The thirteenth field, i = 12, is alone on row 6 and spans the three columns that are
        // left, which gives the access key the room it needs.
        g->addWidget(e, linha, coluna + 1, 1, i == 12 ? 3 : 1);
        ++i;
    }
    // Row 7 is empty and takes the spare height, so the fields on rows 0 to 6 stay together at the
    // top.
    g->setRowStretch(7, 1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    return pagina;
}

QWidget *TfrmRecRomaneio::montaRodape()
{
    auto *rodape = new QWidget(this);
    auto *h = new QHBoxLayout(rodape);
    h->setContentsMargins(0, 0, 0, 0);
    btnFicha = botaoCompo(u"btnFicha"_s, u"Ficha Financeira"_s, rodape);
    btnFicha->setToolTip(u"Imprimir"_s);
    btnFichaAnalitica = botaoCompo(u"btnFichaAnalitica"_s, u"Ficha Financeira Analítica"_s, rodape);
    // The menu is a child of the button and is destroyed with it.
    pmFichaAnalitica = new QMenu(btnFichaAnalitica);
    pmFichaAnalitica->setObjectName(u"pmFichaAnalitica"_s);
    actFichaAnaliticaI = pmFichaAnalitica->addAction(u"Ficha Financeira Analítica I"_s);
    actFichaAnaliticaII = pmFichaAnalitica->addAction(u"Ficha Financeira Analítica II"_s);
    // With this policy a right click only emits customContextMenuRequested, which liga answers by
    // opening the menu. A left click prints variant 1 directly, so variant 2 is reached through
    // the menu.
    btnFichaAnalitica->setContextMenuPolicy(Qt::CustomContextMenu);
    btnMapa = botaoCompo(u"btnMapa"_s, u"Mapa de Recebimento"_s, rodape);
    btnAjuda = botaoCompo(u"btnAjuda"_s, u"Ajuda"_s, rodape);
    btnFechar = botaoCompo(u"btnFechar"_s, u"&Fechar"_s, rodape);
    h->addWidget(btnFicha);
    h->addWidget(btnFichaAnalitica);
    h->addWidget(btnMapa);
    h->addStretch();
    h->addWidget(btnAjuda);
    h->addWidget(btnFechar);
    return rodape;
}

void TfrmRecRomaneio::liga()
{
    // Wraps the handler in ui::guarded, so each action connected this way runs through the same
    // guard. f is captured by value because it is a parameter of this helper and is gone by the
    // time the action fires.
    const auto acao = [this](QAction *a, void (TfrmRecRomaneio::*f)()) {
        connect(a, &QAction::triggered, this,
                [this, f] { ui::guarded([this, f] { (this->*f)(); }); });
    };
    acao(Alterar, &TfrmRecRomaneio::AlterarExecute);
    connect(Salvar, &QAction::triggered, this,
            [this] { ui::guarded([this] { SalvarExecute(); }); });
    acao(Cancelar, &TfrmRecRomaneio::CancelarExecute);
    acao(Pesquisar, &TfrmRecRomaneio::PesquisarExecute);
    acao(actIncluir, &TfrmRecRomaneio::actIncluirExecute);
    acao(actAlterar, &TfrmRecRomaneio::actAlterarExecute);
    acao(actExcluir, &TfrmRecRomaneio::actExcluirExecute);
    acao(actOcorencias, &TfrmRecRomaneio::actOcorenciasExecute);
    const QList<std::pair<QPushButton *, QAction *>> botoes{{btnIncluir, actIncluir},
                                                            {btnAlterar, actAlterar},
                                                            {btnExcluir, actExcluir},
                                                            {btnOcorrencias, actOcorencias}};
    for (const auto &par : botoes) {
        QAction *a = par.second;
        // The click triggers the action instead of calling the handler, and a disabled action
        // ignores the trigger.
        connect(par.first, &QPushButton::clicked, a, &QAction::trigger);
        QPushButton *b = par.first;
        // The button copies the enabled state whenever its action changes, so code that enables or
        // disables the action need not know about the button. The pointers are copied to a and b
        // because the list they come from ends with this method.
        connect(a, &QAction::changed, b, [a, b] { b->setEnabled(a->isEnabled()); });
    }
    const auto botao = [this](QPushButton *b, void (TfrmRecRomaneio::*f)()) {
        connect(b, &QPushButton::clicked, this,
                [this, f] { ui::guarded([this, f] { (this->*f)(); }); });
    };
    botao(btnCimaUm, &TfrmRecRomaneio::btnCimaUmClick);
    botao(btnBaixoUm, &TfrmRecRomaneio::btnBaixoUmClick);
    botao(btnRecLote, &TfrmRecRomaneio::btnRecLoteClick);
    botao(btnFicha, &TfrmRecRomaneio::btnFichaClick);
    botao(btnMapa, &TfrmRecRomaneio::btnMapaClick);
    connect(btnFichaAnalitica, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { ImprimeFichaAnalitica(1); }); });
    // The signal gives the point in the button's own coordinates, while popup expects screen
    // coordinates, hence mapToGlobal.
    connect(btnFichaAnalitica, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        pmFichaAnalitica->popup(btnFichaAnalitica->mapToGlobal(p));
    });
    connect(actFichaAnaliticaI, &QAction::triggered, this,
            [this] { ui::guarded([this] { ImprimeFichaAnalitica(1); }); });
    connect(actFichaAnaliticaII, &QAction::triggered, this,
            [this] { ui::guarded([this] { ImprimeFichaAnalitica(2); }); });
    connect(pgcRec, &QTabWidget::currentChanged, this, [this](int pagina) {
        // Outside an edit the weights stay as mostraCabecalho wrote them from the header.
        if (pagina == 1 && alterando_)
            ui::guarded([this] { calculaPesos(); });
    });
    const auto ajuda = [this] { TfrmTemplateAjuda::ShowHelp(this); };
    connect(btnAjuda, &QPushButton::clicked, this, ajuda);
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this, ajuda);
    // Escape and btnFechar both go through close(), so the window gets its close event in either
    // case, and once that is accepted WA_DeleteOnClose destroys it.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &QWidget::close);
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
}

// Rewrites the header fields of all pages from cab_ and chegada_. Without a header the fields that
// depend on it go blank, but the six arrival fields still show what chegada_ holds. During an edit
// a call overwrites whatever was typed and not yet stored in chegada_, and puts the two combos
// back to the codes in cab_.
void TfrmRecRomaneio::mostraCabecalho()
{
    const auto texto = [this](const QString &c) { return cab_ ? cab_->texto(c) : QString(); };
    const auto dataHora = [this](const QString &c) {
        return cab_ ? textoDataHoraCompo(cab_->valor(c).toDateTime()) : QString();
    };
    dbeNum->setText(cab_ ? QString::number(cab_->romId()) : QString());
    dbeData->setText(cab_ ? cab_->valor(u"DATA"_s).toDate().toString(u"dd/MM/yyyy"_s) : QString());
    // The company is bound first and the header's code second, so a query passed here needs its
    // two placeholders in that order.
    const auto busca = [this](const QString &sql, const QString &coluna) {
        return cab_ ? db_.scalar(sql, {cab_->codEmp(), cab_->valor(coluna)}).toString().trimmed()
                    : QString();
    };
    preencheVeiculosMotoristas();
    // Has to be looked up here: the combos are filled with their signals blocked, so the lambda
    // that normally fetches the plate does not run.
    dbePlaca->setText(
        busca(u"SELECT PLACA FROM LG_VEICULO WHERE COD_EMP = ? AND COD_VEI = ?"_s, u"COD_VEI"_s));
    dbeAjudante->setText(texto(u"AJUDANTE"_s));
    dbeConferente->setText(texto(u"CONFERENTE"_s));
    dbeDatHorSai->setText(dataHora(u"DATHORSAI"_s));
    dbeKMIni->setText(texto(u"KMINI"_s));
    dbeItnCod->setText(texto(u"ITNCOD"_s));
    dbeFilialMDFe->setText(texto(u"MDFE_DIV"_s));
    dbeDatHorChg->setText(textoDataHoraCompo(chegada_.datHorChg));
    dbeKMFim->setText(chegada_.kmFim.isNull() ? QString() : chegada_.kmFim.toString());
    dbeQtdEngSai->setText(texto(u"QTDENGSAI"_s));
    const auto peso = [this](const QString &c) {
        return cab_ && !cab_->valor(c).isNull() ? formatFloat(cab_->valor(c).toDouble(), 2)
                                                : QString();
    };
    dbePesBru->setText(peso(u"PESBRU"_s));
    dbePesLiq->setText(peso(u"PESLIQ"_s));
    dbeQtdEnt->setText(texto(u"QTDENT"_s));
    dbeObsSai->setText(texto(u"OBSSAI"_s));
    dbeObsEnt->setText(chegada_.obsEnt);
    dbeQtdEngChg->setText(chegada_.qtdEngChg.isNull() ? QString() : chegada_.qtdEngChg.toString());
    dbeVlrRetDsp->setText(
        chegada_.vlrRetDsp.isNull() ? QString() : formatFloat(chegada_.vlrRetDsp.toDouble(), 2));
    dbeObsRetDsp->setText(chegada_.obsRetDsp);
    dbeUsuaIncalt->setText(texto(u"USUA_INCALT"_s));
    dbeUsuario->setText(texto(u"USUARIO"_s));
    dbeDtIncalt->setText(dataHora(u"DT_INCALT"_s));
    chkValePedagio->setChecked(texto(u"UTILIZA_VALEPEDAGIO"_s) == u"S"_s);
    dbeNumCompra->setText(texto(u"NUM_COMPRA_VALEPEDAGIO"_s));
    dbeCnpjForn->setText(texto(u"CNPJ_FORN_VALEPEDAGIO"_s));
    dbeCnpjPagador->setText(texto(u"CNPJ_PAGADOR_VALEPEDAGIO"_s));
    mmoInfAdicionais->setPlainText(texto(u"INF_ADICIONAIS"_s));
    mmoInfComplementares->setPlainText(texto(u"INF_COMPLEMENTARES"_s));
    // One entry per label of montaStatus, in the same order. Entry 2, the situation, is turned
    // into its description instead of showing the stored code.
    const QStringList status{texto(u"MDFE_NUM"_s),
                             texto(u"MDFE_SERIE"_s),
                             cab_ ? DescricaoSituacaoMDFe(cab_->valor(u"MDFE_SITUACAO"_s))
                                  : QString(),
                             texto(u"MDFE_PROTOCOLO"_s),
                             dataHora(u"MDFE_DATA_PROTOCOLO"_s),
                             texto(u"MDFE_USUARIO_REGISTRO"_s),
                             texto(u"MDFE_PROTOCOLO_ENCERRAMENTO"_s),
                             dataHora(u"MDFE_DATA_ENCERRAMENTO"_s),
                             texto(u"MDFE_USUARIO_ENCERRAMENTO"_s),
                             texto(u"MDFE_PROTOCOLO_CANCEL"_s),
                             dataHora(u"MDFE_DATAHORA_PROTOCOLO_CANCEL"_s),
                             texto(u"MDFE_USUARIO_CANCEL"_s),
                             texto(u"MDFE_CHAVEACESSO"_s)};
    // value(i) returns an empty string past the end of the list, so a label without an entry shows
    // blank instead of reading out of range.
    for (int i = 0; i < camposStatus.size(); ++i)
        camposStatus[i]->setText(status.value(i));
    ConsultaItinerario();
}

// Draws itens_ again from scratch, and row i stays itens_[i] because the grid itself is not
// sorted. The first row becomes current each time, so code that wants to stay on another row,
// after moving a document for instance, must select it after this call.
void TfrmRecRomaneio::mostraItens()
{
    dbgItens->setRowCount(0);
    for (const DocumentoRecebimento &r : itens_) {
        const DocumentoComposicao &d = r.documento;
        const int linha = dbgItens->rowCount();
        dbgItens->insertRow(linha);
        const QStringList valores{QString::number(d.seq),
                                  QString::number(d.codFil),
                                  QString::number(d.codPed),
                                  d.tipoDocto,
                                  d.serie,
                                  razaoSocial_ ? d.razaoSocial : d.nomeFantasia,
                                  r.ocorrencia,
                                  d.obs,
                                  d.tipoVda};
        for (int c = 0; c < valores.size(); ++c) {
            auto *item = new QTableWidgetItem(valores[c]);
            // Columns 0 to 2 hold the sequence, branch and order numbers, which align to the
            // right.
            if (c <= 2)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            dbgItens->setItem(linha, c, item);
        }
    }
    if (!itens_.isEmpty())
        dbgItens->setCurrentCell(0, 0);
}

// Browsing state: only Alterar and Pesquisar can be used, and with somenteConsulta_ set not even
// those, which closes the way into an edit from the toolbar.
void TfrmRecRomaneio::botoesNavegacao()
{
    Alterar->setEnabled(!somenteConsulta_);
    Pesquisar->setEnabled(!somenteConsulta_);
    for (QAction *a : {Salvar, Cancelar, actIncluir, actAlterar, actExcluir, actOcorencias})
        a->setEnabled(false);
    // Set directly as well, because btnRecLote and the two arrow buttons have no action to follow,
    // and the other four hear from theirs only when its state really changes.
    for (QPushButton *b :
         {btnIncluir, btnAlterar, btnExcluir, btnRecLote, btnOcorrencias, btnCimaUm, btnBaixoUm})
        b->setEnabled(false);
    // Read-only text can still be selected and copied. A combo box has no such mode, so the two
    // below are disabled instead.
    for (QLineEdit *e :
         {dbeDatHorChg, dbeKMFim, dbeQtdEngChg, dbeObsEnt, dbeVlrRetDsp, dbeObsRetDsp})
        e->setReadOnly(true);
    for (QComboBox *c : {dbeVeiculo, dbeMotorista})
        c->setEnabled(false);
}

// The reverse of botoesNavegacao over the same widgets. A field added to one list belongs in the
// other too, or it stays locked during the edit or open after it. somenteConsulta_ is not looked
// at here; that check is made in botoesNavegacao.
void TfrmRecRomaneio::botoesEdicao()
{
    Alterar->setEnabled(false);
    Pesquisar->setEnabled(false);
    for (QAction *a : {Salvar, Cancelar, actIncluir, actAlterar, actExcluir, actOcorencias})
        a->setEnabled(true);
    for (QPushButton *b :
         {btnIncluir, btnAlterar, btnExcluir, btnRecLote, btnOcorrencias, btnCimaUm, btnBaixoUm})
        b->setEnabled(true);
    for (QLineEdit *e :
         {dbeDatHorChg, dbeKMFim, dbeQtdEngChg, dbeObsEnt, dbeVlrRetDsp, dbeObsRetDsp})
        e->setReadOnly(false);
    for (QComboBox *c : {dbeVeiculo, dbeMotorista})
        c->setEnabled(true);
}

// The company's vehicles and drivers, the load's chosen; a code no longer in the register is
// listed by itself so that saving keeps it.
void TfrmRecRomaneio::preencheVeiculosMotoristas()
{
    const auto preenche = [this](QComboBox *c, const QString &sql, const QString &coluna) {
        // Clearing and refilling would emit currentIndexChanged several times, and for the vehicle
        // each one could run the plate query.
        const QSignalBlocker bloqueio(c);
        c->clear();
        // The blank entry stands for no choice and has a null code. As the first item of an empty
        // combo it becomes current by itself, so the early returns below leave the combo on blank.
        c->addItem(QString(), QVariant());
        if (!cab_)
            return;
        QSqlQuery q = db_.exec(sql, {cab_->codEmp()});
        while (q.next())
            c->addItem(q.value(1).toString().trimmed(), q.value(0).toInt());
        const QVariant atual = cab_->valor(coluna);
        if (atual.isNull())
            return;
        // Codes are stored and searched as int, so both sides compare as the same type whatever
        // type the database returns.
        int i = c->findData(atual.toInt());
        // With two registered codes, 3 and 5, and a header holding 7, findData returns -1; "7" is
        // then added after the blank and the two entries, count() is 4 and index 3 is selected.
        if (i < 0) {
            c->addItem(atual.toString(), atual.toInt());
            i = c->count() - 1;
        }
        c->setCurrentIndex(i);
    };
    // preenche reads the code from the first column and the text from the second, so the SELECT
    // must keep that order. The code also closes the ORDER BY, which gives equal names a fixed
    // order.
    preenche(dbeVeiculo,
             u"SELECT COD_VEI, MODELO FROM LG_VEICULO WHERE COD_EMP = ? ORDER BY MODELO, COD_VEI"_s,
             u"COD_VEI"_s);
    preenche(dbeMotorista,
             u"SELECT COD_MOT, NOME FROM LG_MOTORISTA WHERE COD_EMP = ? ORDER BY NOME, COD_MOT"_s,
             u"COD_MOT"_s);
}

// The same state as browsing, so Alterar remains enabled here unless somenteConsulta_ is set.
void TfrmRecRomaneio::botoesBaixado()
{
    botoesNavegacao();
}

// Both counters restart together, so neither keeps a value from earlier work; the lists and the
// widgets are not touched.
void TfrmRecRomaneio::zeraContadores()
{
    proximaSeq_ = 0;
    fronteira_ = 0;
}

} // namespace tarvo::logistics
