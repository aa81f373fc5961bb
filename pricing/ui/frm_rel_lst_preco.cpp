/*
 * Collects the choices for printing price lists, fetches the rows and sends them to a printer or a
 * preview. PainelListasPreco holds the choices; TfrmRelLstPreco wraps it in a window whose number,
 * 3, 4 or 5, decides the options shown, the routine called and the report. The panel is filled
 * from the database when the window is first shown, not on construction. Imprime then reads the
 * panel, calls the routine, completes the header and chooses the output. The three small classes
 * at the end fix the number and register their window by name.
 */
#include "pricing/ui/frm_rel_lst_preco.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/row_set.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/ry_connection_config.h"
#include "framework/db/server_clock.h"
#include "framework/report/raw_print.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/frm_temp_actions.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "pricing/listas_impressas.h"
#include "sales/listas_vigentes.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QShowEvent>
#include <QSpinBox>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace tarvo::pricing {

namespace {

// Shown on two occasions: as a warning when more than four lists are ticked, and as the reason
// when Imprime refuses.
const QString kAviso =
    QStringLiteral("Aviso : Selecione somente 4 listas de preços para impressão !");

// The lists are shown as "code-text", and the code is the part before the first dash: "12-VAR-A"
// gives "12". A text without a dash comes back whole.
QString antesDoTraco(const QString &item)
{
    return item.section(QLatin1Char('-'), 0, 0).trimmed();
}

// Takes everything after the first dash, later dashes included: "12-VAR-A" gives "VAR-A". Without
// a dash the result is empty.
QString depoisDoTraco(const QString &item)
{
    return item.section(QLatin1Char('-'), 1).trimmed();
}

// The hourglass for the length of a print, restored however it ends.
struct Ampulheta {
    Ampulheta() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Ampulheta() { QGuiApplication::restoreOverrideCursor(); }
    // Qt keeps override cursors on a stack, so each set needs exactly one restore; a copy would
    // restore once too often.
    Ampulheta(const Ampulheta &) = delete;
    Ampulheta &operator=(const Ampulheta &) = delete;
};

// A path under /dev/ is written to as a device, for example "/dev/lp0"; whatever else is
// configured counts as a file. The blanks are trimmed first, or a leading one would hide the
// prefix.
report::RawDestination destino(const QString &caminho)
{
    const QString c = caminho.trimmed();
    return c.startsWith(QLatin1String("/dev/")) ? report::RawDestination::device(c)
                                                : report::RawDestination::file(c);
}

} // namespace

// --- The selection panel.

PainelListasPreco::PainelListasPreco(db::Database &db, bool varias, const QStringList &ordens,
                                     QWidget *parent)
    : QWidget(parent), db_(db), varias_(varias)
{
    // varias decides which list control exists: lstListas with check boxes, or the combo cbbLista.
    // The other one is not created, so code that touches either must look at varias_ or test the
    // pointer first. ordens must hold at least one caption, because button 1 is checked without a
    // test.
    auto *grade = new QGridLayout(this);
    grade->setContentsMargins(0, 0, 0, 0);
    auto *grbListas = new QGroupBox(varias ? QStringLiteral("Selecione até quatro listas de preço "
                                                            "para impressão")
                                           : QStringLiteral("Lista de Preços"),
                                    this);
    auto *lListas = new QVBoxLayout(grbListas);
    if (varias) {
        lstListas = new QListWidget(grbListas);
        lstListas->setObjectName(QStringLiteral("lstListas"));
        // Two columns, filled top to bottom.
        lstListas->setFlow(QListView::TopToBottom);
        lstListas->setWrapping(true);
        lstListas->setResizeMode(QListView::Adjust);
        lstListas->setMinimumHeight(110);
        lListas->addWidget(lstListas);
        // itemChanged also fires when code alters an item, which is why Preenche and Imprime block
        // the list's signals while they set checks.
        connect(lstListas, &QListWidget::itemChanged, this, [this] { listaMarcada(); });
    } else {
        cbbLista = new QComboBox(grbListas);
        cbbLista->setObjectName(QStringLiteral("cbbLista"));
        lListas->addWidget(cbbLista);
    }
    grade->addWidget(grbListas, 0, 0, 1, 2);

    auto *grbFilial = new QGroupBox(QStringLiteral("Filial"), this);
    cbbFilial = new QComboBox(grbFilial);
    cbbFilial->setObjectName(QStringLiteral("cbbFilial"));
    (new QVBoxLayout(grbFilial))->addWidget(cbbFilial);
    grade->addWidget(grbFilial, 1, 0, 1, 2);

    auto *grbOrdem = new QGroupBox(QStringLiteral("Ordem"), this);
    auto *lOrdem = new QVBoxLayout(grbOrdem);
    grpOrdem = new QButtonGroup(this);
    for (int i = 0; i < ordens.size(); ++i) {
        auto *rb = new QRadioButton(ordens[i], grbOrdem);
        rb->setObjectName(QStringLiteral("rbOrdem%1").arg(i + 1));
        // Ids start at 1 and follow the order of the captions; Ordem() returns them and Imprime
        // passes them on as TIPO, so the third caption arrives there as 3. Reordering the captions
        // changes what is asked for.
        grpOrdem->addButton(rb, i + 1);
        lOrdem->addWidget(rb);
    }
    grpOrdem->button(1)->setChecked(true);
    lOrdem->addStretch();
    grade->addWidget(grbOrdem, 2, 0);

    auto *grbSelecao = new QGroupBox(QStringLiteral("Seleção"), this);
    auto *lSelecao = new QVBoxLayout(grbSelecao);
    auto *linha = new QHBoxLayout;
    rbGeral = new QRadioButton(QStringLiteral("Geral"), grbSelecao);
    rbGeral->setObjectName(QStringLiteral("rbGeral"));
    rbSeleciona = new QRadioButton(QStringLiteral("Seleciona item"), grbSelecao);
    rbSeleciona->setObjectName(QStringLiteral("rbSeleciona"));
    rbGeral->setChecked(true);
    linha->addWidget(rbGeral);
    linha->addWidget(rbSeleciona);
    linha->addStretch();
    lSelecao->addLayout(linha);
    lstItens = new QListWidget(grbSelecao);
    lstItens->setObjectName(QStringLiteral("lstItens"));
    // Disabled to match rbGeral, the initial choice; recarregaItens keeps the two in step later.
    lstItens->setEnabled(false);
    lstItens->setMinimumHeight(120);
    lSelecao->addWidget(lstItens);
    grade->addWidget(grbSelecao, 2, 1);

    ckbSaldoPositivo = new QCheckBox(QStringLiteral("Saldo Positivo"), this);
    ckbSaldoPositivo->setObjectName(QStringLiteral("ckbSaldoPositivo"));
    grade->addWidget(ckbSaldoPositivo, 3, 0, 1, 2);
    grbOpcoes = new QGroupBox(QStringLiteral("Opções"), this);
    // Hidden and empty at this point; TfrmRelLstPreco fills the box and shows it for windows that
    // have options.
    grbOpcoes->hide();
    grade->addWidget(grbOpcoes, 4, 0, 1, 2);
    grade->setColumnStretch(1, 1);
    grade->setRowStretch(2, 1);

    // The two buttons share a parent and so exclude each other, and one connection covers a change
    // in both directions. The connections come last because recarregaItens uses rbSeleciona and
    // lstItens, which do not exist yet when the first order is checked.
    connect(rbGeral, &QRadioButton::toggled, this, [this] { recarregaItens(); });
    // A change of order toggles two buttons, one off and one on. Reacting to the one that goes on
    // gives a single reload.
    connect(grpOrdem, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            recarregaItens();
    });
}

PainelListasPreco::~PainelListasPreco()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

// Reads branches, price lists and items afresh, so earlier ticks are lost. The branches offered
// depend on the user as well as the company, through lookupScope. A failing query can throw here;
// showEvent therefore runs it inside ui::guarded.
void PainelListasPreco::Preenche()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    const int empresa = db::currentCompany();
    PreencheComboFiliais(db_, app::lookupScope(db_, empresa, user.userCode), true, cbbFilial);
    // Index -1 is Qt's value for no selection. It applies when there are no branches, and Filial()
    // then gives 0.
    cbbFilial->setCurrentIndex(cbbFilial->count() > 0 ? 0 : -1);
    // The lists in force today: "code-ABREVIACAO" where several are chosen, else
    // "code-DESCRICAO".
    QStringList listas;
    db::Dataset vigentes(db_);
    sales::CarregaListasPrecoVigentes(vigentes);
    // The dash put in here is the one that antesDoTraco and depoisDoTraco split at later, so the
    // code has to come first and contain no dash itself.
    for (vigentes.First(); !vigentes.Eof(); vigentes.Next())
        listas << vigentes.FieldByName(QStringLiteral("COD_LSTPRC")).AsString().trimmed() + u'-' +
                      vigentes
                          .FieldByName(varias_ ? QStringLiteral("ABREVIACAO")
                                               : QStringLiteral("DESCRICAO"))
                          .AsString()
                          .trimmed();
    if (varias_) {
        // Creating an item with the list as parent inserts it at once, so setting its check state
        // would emit itemChanged and run listaMarcada while the list is still being filled.
        const QSignalBlocker bloqueio(lstListas);
        lstListas->clear();
        for (const QString &l : listas) {
            auto *item = new QListWidgetItem(l, lstListas);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            // An item shows a check box once it has a check state, so even the unticked state has
            // to be set.
            item->setCheckState(Qt::Unchecked);
        }
    } else {
        cbbLista->clear();
        cbbLista->addItems(listas);
        cbbLista->setCurrentIndex(cbbLista->count() > 0 ? 0 : -1);
    }
    recarregaItens();
}

// The items offered depend on the order chosen, so ticks made under another order are dropped with
// them. With Geral the list is left empty and disabled, and the database is not asked.
void PainelListasPreco::recarregaItens()
{
    lstItens->clear();
    const bool seleciona = rbSeleciona->isChecked();
    lstItens->setEnabled(seleciona);
    if (!seleciona)
        return;
    for (const QString &d : ItensOrdemListaPreco(db_, db::currentCompany(), Ordem())) {
        auto *item = new QListWidgetItem(d, lstItens);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

// Runs on ticking and unticking alike. The message box has its own event loop, in which further
// changes could arrive; avisando_ keeps those from stacking up messages. Four ticks pass in
// silence, the fifth warns.
void PainelListasPreco::listaMarcada()
{
    if (avisando_)
        return;
    if (ListasMarcadas().size() > 4) {
        // The check stays; the print refuses more than four.
        avisando_ = true;
        MensagemSistema(kAviso, QStringLiteral("I"));
        avisando_ = false;
    }
}

// checkedId is -1 when no button is checked; max turns that into 1, the first order.
int PainelListasPreco::Ordem() const
{
    return std::max(1, grpOrdem->checkedId());
}

// Empty when no button is checked, unlike Ordem(), which falls back to the first.
QString PainelListasPreco::OrdemTexto() const
{
    return grpOrdem->checkedButton() ? grpOrdem->checkedButton()->text() : QString();
}

// Gives the full texts, code and name together; callers cut out the part they need. The combo
// yields one entry, or none if it is empty. Ticked lists come in the order of the control, not of
// ticking, and that order becomes LISTAPRECO1 to LISTAPRECO4 in Imprime.
QStringList PainelListasPreco::ListasMarcadas() const
{
    QStringList out;
    if (!varias_) {
        if (!cbbLista->currentText().isEmpty())
            out << cbbLista->currentText();
        return out;
    }
    for (int i = 0; i < lstListas->count(); ++i)
        if (lstListas->item(i)->checkState() == Qt::Checked)
            out << lstListas->item(i)->text();
    return out;
}

// Ticks count only with rbSeleciona on. If nothing is ticked there, the same empty list is passed
// on as for Geral.
QString PainelListasPreco::Itens() const
{
    QStringList marcados;
    if (rbSeleciona->isChecked())
        for (int i = 0; i < lstItens->count(); ++i)
            if (lstItens->item(i)->checkState() == Qt::Checked)
                marcados << lstItens->item(i)->text();
    return CodigosItensOrdemListaPreco(db_, db::currentCompany(), Ordem(), marcados);
}

// Relies on the branch's number standing before the first dash: "3-Centro" gives 3. toInt gives 0
// where that part is empty or not a number.
int PainelListasPreco::Filial() const
{
    return antesDoTraco(cbbFilial->currentText()).toInt();
}

// Fills the part of the header that the panel knows; Imprime adds the offers, the highlight and
// imprimePE afterwards.
void PainelListasPreco::PreencheCabecalho(CabecalhoListaPreco &cab) const
{
    cab.ordem = Ordem();
    // The date comes from the database server, so printouts agree whatever the workstation's clock
    // says.
    cab.hoje = db::DataServidor(db_).date();
    QSqlQuery q =
        db_.exec(QStringLiteral("SELECT FANTASIA, TELEFONES FROM TEMPRESA WHERE COD_EMP = ?"),
                 {db::currentCompany()});
    // If the company has no row, fantasia and telefones keep what the caller left in them.
    if (q.next()) {
        cab.fantasia = q.value(0).toString().trimmed();
        cab.telefones = q.value(1).toString().trimmed();
    }
    cab.filial = cbbFilial->currentText();
    const QStringList listas = ListasMarcadas();
    // value(0) gives an empty string when no list is chosen, where an index would be out of range.
    cab.lista = listas.value(0);
    // Cleared first, so that entry i belongs to list i even if cab was filled before: "7-ATAC" and
    // "9-VAR" give "ATAC" and "VAR".
    cab.abreviacoes.clear();
    for (const QString &l : listas)
        cab.abreviacoes << depoisDoTraco(l);
}

// --- The family.

TfrmRelLstPreco::TfrmRelLstPreco(db::Database &db, int numero, QWidget *parent)
    : QWidget(parent), db_(db), numero_(numero)
{
    // The window deletes itself on close, and the panel goes with it as its child. numero is 3, 4
    // or 5, as passed by the classes at the end; db is kept by reference and has to outlive the
    // window.
    setAttribute(Qt::WA_DeleteOnClose);
    const QString numeral = numero == 3   ? QStringLiteral("III")
                            : numero == 4 ? QStringLiteral("IV")
                                          : QStringLiteral("V");
    setWindowTitle(QStringLiteral(":: Impressão da Lista de Preço %1 ::").arg(numeral));
    caminhoImpressora = db::TRyConnectionConfig::GetPrinterPath();

    // The captions differ slightly between the windows, but the positions agree. They have to,
    // since the position becomes the TIPO handed to the routines.
    const QStringList ordens =
        numero == 4 ? QStringList{QStringLiteral("Alfabética"), QStringLiteral("Classes"),
                                  QStringLiteral("Setores Balança"), QStringLiteral("Fabricantes")}
                    : QStringList{QStringLiteral("Alfabetica"), QStringLiteral("Classes"),
                                  QStringLiteral("Setores Balança"), QStringLiteral("Fabricante")};
    painel = new PainelListasPreco(db, numero == 4, ordens, this);

    auto *opcoes = new QGridLayout(painel->grbOpcoes);
    // Window V does not get the matrix printer options, so ckbMatricial and spnCopias are not
    // created for it; Imprime tests ckbMatricial before using either.
    if (numero != 5) {
        painel->grbOpcoes->show();
        ckbMatricial = new QCheckBox(QStringLiteral("Utilizar Imp. Matricial"), painel->grbOpcoes);
        ckbMatricial->setObjectName(QStringLiteral("ckbMatricial"));
        spnCopias = new QSpinBox(painel->grbOpcoes);
        spnCopias->setObjectName(QStringLiteral("spnCopias"));
        spnCopias->setRange(1, 99);
        spnCopias->setEnabled(false);
        auto *lblCopias = new QLabel(QStringLiteral("Cópias"), painel->grbOpcoes);
        lblCopias->setBuddy(spnCopias);
        auto *matricial = new QHBoxLayout;
        matricial->addWidget(ckbMatricial);
        matricial->addSpacing(16);
        matricial->addWidget(lblCopias);
        matricial->addWidget(spnCopias);
        matricial->addStretch();
        opcoes->addLayout(matricial, 0, 0);
        // The number of copies belongs to raw printing. Switching that off resets the count to 1,
        // so a forgotten 5 does not come back when it is switched on again.
        connect(ckbMatricial, &QCheckBox::toggled, this, [this](bool on) {
            spnCopias->setEnabled(on);
            if (!on)
                spnCopias->setValue(1);
        });
    }
    // These choices belong to window IV, the one that prints several lists. Without them Imprime
    // falls back to "N" for the offers, DestacaOfertas for the highlight and no PE.
    if (numero == 4) {
        ckbImpPE = new QCheckBox(QStringLiteral("Imp. PE"), painel->grbOpcoes);
        ckbImpPE->setObjectName(QStringLiteral("ckbImpPE"));
        ckbOfertas = new QCheckBox(QStringLiteral("Imp. Ofertas"), painel->grbOpcoes);
        ckbOfertas->setObjectName(QStringLiteral("ckbOfertas"));
        grbDestaca = new QGroupBox(QStringLiteral("Destaca"), painel->grbOpcoes);
        grbDestaca->setObjectName(QStringLiteral("grbDestaca"));
        auto *lDestaca = new QHBoxLayout(grbDestaca);
        grpDestaca = new QButtonGroup(this);
        const QString nomes[] = {QStringLiteral("Ofertas"), QStringLiteral("Produto"),
                                 QStringLiteral("Colunas")};
        // Imprime compares the ids 0 to 2 with the Destaca constants, so the captions have to stay
        // in the order of those constants.
        for (int i = 0; i < 3; ++i) {
            auto *rb = new QRadioButton(nomes[i], grbDestaca);
            grpDestaca->addButton(rb, i);
            lDestaca->addWidget(rb);
        }
        grpDestaca->button(DestacaOfertas)->setChecked(true);
        lDestaca->addWidget(new QLabel(QStringLiteral("(3 promoções da 1ª lista)"), grbDestaca));
        lDestaca->addStretch();
        grbDestaca->hide();
        // The print choices and the highlight on one line, so that the window fits a clerk's
        // screen.
        auto *impressao = new QHBoxLayout;
        impressao->addWidget(ckbImpPE);
        impressao->addSpacing(16);
        impressao->addWidget(ckbOfertas);
        impressao->addSpacing(16);
        impressao->addWidget(grbDestaca);
        impressao->addStretch();
        opcoes->addLayout(impressao, 1, 0);
        // grbDestaca starts hidden to match the unticked ckbOfertas and follows it from here on.
        // Its choice survives the hiding, so Imprime asks ckbOfertas as well before it treats
        // columns as chosen.
        connect(ckbOfertas, &QCheckBox::toggled, grbDestaca, &QWidget::setVisible);
    }
    opcoes->setColumnStretch(0, 1);

    btnImprime = new QPushButton(QStringLiteral("Imprime"), this);
    btnImprime->setObjectName(QStringLiteral("btnImprime"));
    btnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    btnAjuda = new QPushButton(QStringLiteral("Ajuda"), this);
    btnAjuda->setObjectName(QStringLiteral("btnAjuda"));
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnImprime);
    botoes->addWidget(btnFechar);
    botoes->addWidget(btnAjuda);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(painel, 1);
    layout->addLayout(botoes);

    connect(btnImprime, &QPushButton::clicked, this, [this] { Imprime(); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    connect(btnAjuda, &QPushButton::clicked, this, [this] { AbreAjudaAntiga(this); });
    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, [this] { AbreAjudaAntiga(this); });
}

// Fills the panel the first time the window appears. Later shows, and those the window system
// causes, such as restoring a minimised window, leave the user's choices alone. mostrada_ is set
// before Preenche runs, so a failed fill is not repeated on the next show.
void TfrmRelLstPreco::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (mostrada_ || event->spontaneous())
        return;
    mostrada_ = true;
    ui::guarded([this] { painel->Preenche(); });
}

// Returns true once the raw text was handed over or the preview call came back; a refusal or an
// exception leaves it false. The returns inside the lambda end only the lambda, so the result is
// kept outside it.
bool TfrmRelLstPreco::Imprime()
{
    bool impresso = false;
    // A failing routine or output reaches the application's error display.
    ui::guarded([&] {
        // ckbOfertas and grpDestaca are created together, in window IV, so the one pointer test
        // covers both.
        const bool colunas =
            ckbOfertas && ckbOfertas->isChecked() && grpDestaca->checkedId() == DestacaColunas;
        if (colunas && painel->lstListas) {
            // Offers in columns print the first list only.
            bool primeira = true;
            // The further ticks are really removed from the list on screen: with items 2, 4 and 5
            // ticked, 2 remains. This happens before the limit of four is tested, so five ticks do
            // not lead to a refusal in this mode.
            const QSignalBlocker bloqueio(painel->lstListas);
            for (int i = 0; i < painel->lstListas->count(); ++i) {
                QListWidgetItem *item = painel->lstListas->item(i);
                if (item->checkState() != Qt::Checked)
                    continue;
                if (!primeira)
                    item->setCheckState(Qt::Unchecked);
                primeira = false;
            }
        }
        const QString itens = painel->Itens();
        // Lives to the end of the lambda, so the cursor is restored on the early returns and on an
        // exception too.
        Ampulheta ampulheta;
        const QStringList listas = painel->ListasMarcadas();
        const QString saldo =
            painel->ckbSaldoPositivo->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
        db::RowSet linhas;
        if (numero_ == 4) {
            if (listas.isEmpty()) {
                MensagemSistema(QStringLiteral("Não foi selecionada nenhuma lista de preços!"),
                                QStringLiteral("I"));
                return;
            }
            // The limit also protects the loop below: codigos has four entries, and a fifth list
            // would write past its end.
            if (listas.size() > 4) {
                MensagemSistema(kAviso, QStringLiteral("I"));
                return;
            }
            SP_ERP_LISTAPRECO4_Args args{.EMPRESA = db::currentCompany(),
                                         .TIPO = painel->Ordem(),
                                         .SALDOPOSITIVO = saldo,
                                         .PIMP_COLUNA =
                                             colunas ? QStringLiteral("S") : QStringLiteral("N"),
                                         .ITENS = itens,
                                         .PCOD_DIV = painel->Filial()};
            // Spreads the list codes over the four separate arguments: "7-ATAC" and "9-VAR" give
            // LISTAPRECO1 "7" and LISTAPRECO2 "9", while the other two keep their defaults.
            QString *const codigos[] = {&args.LISTAPRECO1, &args.LISTAPRECO2, &args.LISTAPRECO3,
                                        &args.LISTAPRECO4};
            for (qsizetype i = 0; i < listas.size(); ++i)
                *codigos[i] = antesDoTraco(listas[i]);
            ofertas =
                ckbOfertas && ckbOfertas->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
            linhas = SP_ERP_LISTAPRECO4(db_, args);
        } else {
            // III and V take the same arguments, with one list. The test for an empty selection is
            // needed because front() must not be called on an empty list; the code is then an
            // empty string.
            const SP_ERP_LISTAPRECO3_Args args{
                .EMPRESA = db::currentCompany(),
                .TIPO = painel->Ordem(),
                .LISTAPRECO = listas.isEmpty() ? QString() : antesDoTraco(listas.front()),
                .SALDOPOSITIVO = saldo,
                .ITENS = itens,
                .PCOD_DIV = painel->Filial()};
            ofertas =
                ckbOfertas && ckbOfertas->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
            linhas = numero_ == 5 ? SP_ERP_LISTAPRECO5(db_, args) : SP_ERP_LISTAPRECO3(db_, args);
        }

        CabecalhoListaPreco cab;
        painel->PreencheCabecalho(cab);
        cab.imprimePE = ckbImpPE && ckbImpPE->isChecked();
        cab.ofertas = ofertas == QLatin1String("S");
        cab.destaque = grpDestaca ? grpDestaca->checkedId() : DestacaOfertas;
        // Window V has no ckbMatricial, so inside this branch whatever is not III is IV. Raw
        // output goes to caminhoImpressora without a preview.
        if (ckbMatricial && ckbMatricial->isChecked()) {
            const QByteArray bytes =
                numero_ == 3 ? TextoListaPrecoIII(linhas, cab) : TextoListaPrecoIV(linhas, cab);
            // The copies go out together: a file destination would otherwise keep only the last.
            report::sendRaw(bytes.repeated(spnCopias->value()), destino(caminhoImpressora));
        } else if (numero_ == 3) {
            report::ShowPreview(RelatorioListaPrecoIII(linhas, cab),
                                QStringLiteral(":: Lista de Preço III ::"), this);
        } else if (numero_ == 4) {
            report::ShowPreview(RelatorioListaPrecoIV(linhas, cab),
                                QStringLiteral(":: Lista de Preço IV ::"), this);
        } else {
            report::ShowPreview(RelatorioListaPrecoV(linhas, cab),
                                QStringLiteral(":: Lista de Preço V ::"), this);
        }
        impresso = true;
    });
    return impresso;
}

// --- The members, one window each at a time.

TfrmRelLstPrecoIII::TfrmRelLstPrecoIII(db::Database &db, QWidget *parent)
    : TfrmRelLstPreco(db, 3, parent)
{
    setObjectName(QStringLiteral("frmRelLstPrecoIII"));
    // The name registered starts with Tfrm, the object name above with frm. instance() searches
    // under the registered one, so that string has to be the same in both places.
    ui::registraInstanciaUnica(QStringLiteral("TfrmRelLstPrecoIII"), this);
}

TfrmRelLstPrecoIII::~TfrmRelLstPrecoIII() = default;

// Looks up the window that the constructor registered, so a caller can find the open one instead
// of creating another.
TfrmRelLstPrecoIII *TfrmRelLstPrecoIII::instance()
{
    return ui::instanciaUnica<TfrmRelLstPrecoIII>(QStringLiteral("TfrmRelLstPrecoIII"));
}

TfrmRelLstPrecoIV::TfrmRelLstPrecoIV(db::Database &db, QWidget *parent)
    : TfrmRelLstPreco(db, 4, parent)
{
    setObjectName(QStringLiteral("frmRelLstPrecoIV"));
    // Each class needs a name of its own here, since instance() casts what it finds to its own
    // type.
    ui::registraInstanciaUnica(QStringLiteral("TfrmRelLstPrecoIV"), this);
}

TfrmRelLstPrecoIV::~TfrmRelLstPrecoIV() = default;

TfrmRelLstPrecoIV *TfrmRelLstPrecoIV::instance()
{
    return ui::instanciaUnica<TfrmRelLstPrecoIV>(QStringLiteral("TfrmRelLstPrecoIV"));
}

TfrmRelLstPrecoV::TfrmRelLstPrecoV(db::Database &db, QWidget *parent)
    : TfrmRelLstPreco(db, 5, parent)
{
    // The 5 passed to the base class gives a window without the options box, whose output is the
    // preview.
    setObjectName(QStringLiteral("frmRelLstPrecoV"));
    ui::registraInstanciaUnica(QStringLiteral("TfrmRelLstPrecoV"), this);
}

TfrmRelLstPrecoV::~TfrmRelLstPrecoV() = default;

TfrmRelLstPrecoV *TfrmRelLstPrecoV::instance()
{
    return ui::instanciaUnica<TfrmRelLstPrecoV>(QStringLiteral("TfrmRelLstPrecoV"));
}

} // namespace tarvo::pricing
