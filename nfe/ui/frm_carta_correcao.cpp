/*
 * Keeps the correction letters of the current company's NF-e in one list-and-detail form. A search
 * fills adodtsCartaCorrecao; an operation on an existing letter first copies the list's current
 * row into carta_ and the detail page through cartaDaLista, while a new letter starts from an
 * empty carta_ that the invoice dialog fills. Until saved, edits live in carta_ and the widgets,
 * not in the dataset, and editando_ blocks the other operations meanwhile. Saving stores the
 * letter first, then sends it and searches the list again. Status 135 marks a registered letter,
 * which can be printed but no longer changed or deleted.
 */
#include "nfe/ui/frm_carta_correcao.h"

#include "framework/app/rights.h"
#include "framework/core/environment.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/grid_defaults.h"
#include "framework/ui/tarvo_application.h"
#include "nfe/nfe_generation_context.h"
#include "nfe/tdm_nfe.h"
#include "nfe/ui/frm_pesq_nf_cc.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

namespace tarvo::nfe {

namespace {

// The same pair goes to setRoutine and to each exigeDireito call, so the rights checked on saving
// and deleting belong to the routine this form was opened as. Change them together with the "Nota
// Fiscal" name that goes with them.
const int kMenu = 1;
const int kItem = 20;

void info(const QString &texto)
{
    MensagemSistema(texto, QStringLiteral("I"));
}

QLineEdit *campoSoLeitura(QWidget *parent, const char *nome)
{
    // The parent owns the edit, so no caller deletes it. The object name is read as Latin-1, so
    // keep it plain ASCII.
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(nome));
    e->setReadOnly(true);
    return e;
}

struct Usuario {
    int codigo = 0;
    QString nome;
};

// Read from the application context at each use and not kept in the form, so rights, stored
// letters and reports use the user who is current at that moment.
Usuario usuarioAtual()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    return {u.userCode, u.name};
}

} // namespace

QString TfrmCartaCorrecao::Caption()
{
    return QStringLiteral(":: Carta de Correção ::");
}

TfrmCartaCorrecao::TfrmCartaCorrecao(TdmNFe &dm, QWidget *parent)
    : ui::TfrmTempManut(parent), adodtsCartaCorrecao(dm.adoconn()), dm_(dm)
{
    setObjectName(QStringLiteral("TfrmCartaCorrecao"));
    setWindowTitle(Caption());
    setRoutine(QStringLiteral("Nota Fiscal"), kMenu, kItem);
    adodtsCartaCorrecao.setName(QStringLiteral("adodtsCartaCorrecao"));
    setDataset(&adodtsCartaCorrecao);
    rdbOpc1->setText(QStringLiteral("Destinatário"));
    rdbOpc2->setText(QStringLiteral("Número de NF-e/Série"));
    rdbOpc3->setText(QStringLiteral("Período"));
    rdbOpc2->setChecked(true);
    // Sixteen columns, wider than any screen: the list scrolls, the window keeps its size.
    ui::scrollsInsteadOfGrowing(dbGridMain);
    // A Qt view gets a new selection model each time a model is set on it, so this connection must
    // come after any call that sets one; made earlier, it would listen to nothing or to the old
    // one.
    connect(dbGridMain->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // While a letter is being edited the dataset must stay on its row, so a move in
                // the grid is ignored until editando_ is false again.
                if (current.isValid() && !editando_)
                    model()->setCurrentRow(current.row());
            });
    // clicked is raised by the user's click, whether the box turns on or off, and not by
    // setChecked, so code can change the box without running a search. The empty filter leaves
    // each field of FiltroCCe at its default.
    connect(ckbTodosRegistros, &QCheckBox::clicked, this, [this] {
        ui::guarded([this] { PesquisaCCe(adodtsCartaCorrecao, db::currentCompany(), {}); });
    });

    actEmail = new QAction(QStringLiteral("E-mail"), this);
    actEmail->setObjectName(QStringLiteral("actEmail"));
    connect(actEmail, &QAction::triggered, this,
            [this] { ui::guarded([this] { actEmailExecute(); }); });
    actImprimir = new QAction(QStringLiteral("Imprimir"), this);
    actImprimir->setObjectName(QStringLiteral("actImprimir"));
    connect(actImprimir, &QAction::triggered, this,
            [this] { ui::guarded([this] { actImprimirExecute(); }); });
    tlbPrincipal->addAction(actEmail);
    tlbPrincipal->addAction(actImprimir);

    montaFiltros();
    montaDetalhe();
    // The vendor's guide opens outside the program.
    auto *guia = new QWidget(pgcPrincipal);
    auto *lg = new QVBoxLayout(guia);
    auto *abrir = new QPushButton(QStringLiteral("Abrir guia da CC-e no navegador"), guia);
    abrir->setObjectName(QStringLiteral("btnInformacoesCCe"));
    connect(abrir, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { abreInformacoesCCe(); }); });
    lg->addWidget(abrir);
    lg->addStretch(1);
    pgcPrincipal->addTab(guia, QStringLiteral("...Informações CC-e..."));

    rebindAction(actNovo, &TfrmCartaCorrecao::actNovoExecute);
    rebindAction(actAlterar, &TfrmCartaCorrecao::actAlterarExecute);
    rebindAction(actSalvar, &TfrmCartaCorrecao::actSalvarExecute);
    rebindAction(actCancelar, &TfrmCartaCorrecao::actCancelarExecute);
    rebindAction(actExcluir, &TfrmCartaCorrecao::actExcluirExecute);
}

TfrmCartaCorrecao::~TfrmCartaCorrecao()
{
    // The dataset is a member of this class, so it is destroyed before the base class and its
    // widgets. Detaching it here keeps the template from holding a pointer to a dead dataset
    // during the rest of the destruction.
    setDataset(nullptr);
}

// Builds the inputs for the number and period searches; Pesquisar reads only those of the chosen
// option. The first number is copied into the last as it is typed: typing 10 gives 10 to 10,
// changing the last to 20 gives 10 to 20, and typing in the first again overwrites that 20. Text
// set by code is not copied, because textEdited reacts to the user only.
void TfrmCartaCorrecao::montaFiltros()
{
    auto *painel = new QWidget(tbsPesquisa);
    auto *l = new QHBoxLayout(painel);
    l->setContentsMargins(0, 0, 0, 0);
    edtNFIni = new QLineEdit(painel);
    edtNFIni->setObjectName(QStringLiteral("edtNFIni"));
    edtNFFim = new QLineEdit(painel);
    edtNFFim->setObjectName(QStringLiteral("edtNFFim"));
    edtSerieFiltro = new QLineEdit(painel);
    // The object name differs from the member's name: a lookup by name has to ask for edtSerie,
    // not edtSerieFiltro.
    edtSerieFiltro->setObjectName(QStringLiteral("edtSerie"));
    // This limit works together with the digit validator below, which alone would let nine digits
    // through; a series therefore has at most three.
    edtSerieFiltro->setMaxLength(3);
    // Only digits are typed in the number and series edits.
    for (QLineEdit *e : {edtNFIni, edtNFFim, edtSerieFiltro})
        e->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), e));
    for (QLineEdit *e : {edtNFIni, edtNFFim})
        e->setMaximumWidth(90);
    edtSerieFiltro->setMaximumWidth(45);
    // Typing the first number types the last one too.
    connect(edtNFIni, &QLineEdit::textEdited, edtNFFim, &QLineEdit::setText);
    dtpIni = new QDateEdit(QDate::currentDate(), painel);
    dtpIni->setObjectName(QStringLiteral("dtpIni"));
    dtpFim = new QDateEdit(QDate::currentDate(), painel);
    dtpFim->setObjectName(QStringLiteral("dtpFim"));
    btnPesq = new QPushButton(QStringLiteral("Pesquisar"), painel);
    btnPesq->setObjectName(QStringLiteral("btnPesq"));
    connect(btnPesq, &QPushButton::clicked, this, [this] {
        // With all records asked for, the button does nothing, so the unfiltered list is not
        // replaced by a filtered one.
        if (!ckbTodosRegistros->isChecked())
            ui::guarded([this] { Pesquisar(); });
    });
    l->addWidget(edtNFIni);
    l->addWidget(new QLabel(QStringLiteral("à"), painel));
    l->addWidget(edtNFFim);
    l->addWidget(new QLabel(QStringLiteral("Série"), painel));
    l->addWidget(edtSerieFiltro);
    l->addWidget(dtpIni);
    l->addWidget(dtpFim);
    l->addWidget(btnPesq);
    l->addStretch(1);
    // A row of its own under the search line.
    if (auto *box = qobject_cast<QBoxLayout *>(tbsPesquisa->layout()))
        box->insertWidget(box->indexOf(pnlPesquisa) + 1, painel);
}

void TfrmCartaCorrecao::montaDetalhe()
{
    auto *layout = new QVBoxLayout(tbsDetalhe);
    auto *gbNFe = new QGroupBox(QStringLiteral("Informações da NFe"), tbsDetalhe);
    auto *fn = new QGridLayout(gbNFe);
    dbeNF = campoSoLeitura(gbNFe, "dbeNF");
    dbeChave = campoSoLeitura(gbNFe, "dbeChave");
    dbeCodCli = campoSoLeitura(gbNFe, "dbeCodCli");
    dbeNome = campoSoLeitura(gbNFe, "dbeNome");
    dbeValor = campoSoLeitura(gbNFe, "dbeValor");
    dbeEmissao = campoSoLeitura(gbNFe, "dbeEmissao");
    dbeSerie = campoSoLeitura(gbNFe, "dbeSerie");
    dbeFilial = campoSoLeitura(gbNFe, "dbeFilial");
    btnPesqNFe = new QPushButton(QStringLiteral("Pesquisar NF-e"), gbNFe);
    btnPesqNFe->setObjectName(QStringLiteral("btnPesqNFe"));
    connect(btnPesqNFe, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { actPesquisarNFeExecute(); }); });
    // linha counts the fields, two to a grid row, each taking a label column and an edit column.
    // The sixth field, Emissão, has linha 5: row 5 / 2 = 2, label in column 1 * 2 = 2, edit in
    // column 3. After the eighth field linha is 8, so the search button lands in row 4, under the
    // right-hand edits.
    int linha = 0;
    for (const auto &[titulo, campo] :
         std::initializer_list<std::pair<const char *, QLineEdit *>>{{"NF-e", dbeNF},
                                                                     {"Chave de Acesso", dbeChave},
                                                                     {"Cliente", dbeCodCli},
                                                                     {"Nome", dbeNome},
                                                                     {"Valor", dbeValor},
                                                                     {"Emissão", dbeEmissao},
                                                                     {"Série", dbeSerie},
                                                                     {"Filial", dbeFilial}}) {
        // The titles are plain char literals with accented letters, so they must be decoded as
        // UTF-8; Latin-1, as used for the object names, would garble "Emissão" and "Série".
        fn->addWidget(new QLabel(QString::fromUtf8(titulo), gbNFe), linha / 2, (linha % 2) * 2);
        fn->addWidget(campo, linha / 2, (linha % 2) * 2 + 1);
        ++linha;
    }
    fn->addWidget(btnPesqNFe, linha / 2, 3);
    layout->addWidget(gbNFe);

    auto *gbEnvio = new QGroupBox(QStringLiteral("Envio - CC-e"), tbsDetalhe);
    auto *fe = new QFormLayout(gbEnvio);
    dbeNroCorrecao = campoSoLeitura(gbEnvio, "dbeNroCorrecao");
    dbeDataCorrecao = campoSoLeitura(gbEnvio, "dbeDataCorrecao");
    auto *numeroData = new QHBoxLayout;
    numeroData->addWidget(dbeNroCorrecao);
    numeroData->addWidget(new QLabel(QStringLiteral("Data/Hora Correção"), gbEnvio));
    numeroData->addWidget(dbeDataCorrecao);
    dbeCCeTextoCorrecao = new QPlainTextEdit(gbEnvio);
    dbeCCeTextoCorrecao->setObjectName(QStringLiteral("dbeCCeTextoCorrecao"));
    dbeCCeTextoCorrecao->setMaximumHeight(70);
    // Sends the editor's key presses through eventFilter, which drops Enter.
    dbeCCeTextoCorrecao->installEventFilter(this);
    connect(dbeCCeTextoCorrecao, &QPlainTextEdit::textChanged, this, [this] {
        // The text is cut here because QPlainTextEdit has no maximum length of its own.
        // setPlainText raises textChanged again, but the second pass finds exactly 1000 characters
        // and stops: 1001 typed or pasted become 1000, and the test on "greater than" ends the
        // recursion.
        const QString t = dbeCCeTextoCorrecao->toPlainText();
        if (t.size() > 1000)
            dbeCCeTextoCorrecao->setPlainText(t.left(1000));
    });
    fe->addRow(QStringLiteral("Nº Correção"), numeroData);
    fe->addRow(QStringLiteral("Texto de Correção"), dbeCCeTextoCorrecao);
    layout->addWidget(gbEnvio);

    auto *gbRetorno = new QGroupBox(QStringLiteral("Retorno - CC-e"), tbsDetalhe);
    auto *fr = new QGridLayout(gbRetorno);
    dbeProtocolo = campoSoLeitura(gbRetorno, "dbeProtocolo");
    dbeDhProtocolo = campoSoLeitura(gbRetorno, "dbeDhProtocolo");
    dbeMsgResultado = campoSoLeitura(gbRetorno, "dbeMsgResultado");
    dbeStatus = campoSoLeitura(gbRetorno, "dbeStatus");
    fr->addWidget(new QLabel(QStringLiteral("Protocolo"), gbRetorno), 0, 0);
    fr->addWidget(dbeProtocolo, 0, 1);
    fr->addWidget(new QLabel(QStringLiteral("Data/Hora Protocolo"), gbRetorno), 0, 2);
    fr->addWidget(dbeDhProtocolo, 0, 3);
    fr->addWidget(new QLabel(QStringLiteral("Mensagem Resultado"), gbRetorno), 1, 0);
    fr->addWidget(dbeMsgResultado, 1, 1);
    fr->addWidget(new QLabel(QStringLiteral("Status"), gbRetorno), 1, 2);
    fr->addWidget(dbeStatus, 1, 3);
    layout->addWidget(gbRetorno);
    layout->addStretch(1);
}

bool TfrmCartaCorrecao::eventFilter(QObject *watched, QEvent *event)
{
    // The correction is one paragraph: Enter adds no line break.
    if (watched == dbeCCeTextoCorrecao && event->type() == QEvent::KeyPress) {
        // Return is the main key and Enter the one on the keypad, so both are tested. Returning
        // true swallows the key before the editor sees it; other events go on to the template's
        // filter.
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    return ui::TfrmTempManut::eventFilter(watched, event);
}

void TfrmCartaCorrecao::FormShow()
{
    ui::TfrmTempManut::FormShow();
    // Closing before opening makes both lookups run again, so a form shown a second time works
    // with current statuses and branches and not with rows from the first showing.
    for (db::Dataset *d : {&dm_.adodts_NFEStatus, &dm_.adodtsFilial}) {
        d->Close();
        d->Open();
    }
    dtpIni->setDate(QDate::currentDate());
    dtpFim->setDate(QDate::currentDate());
    // Opened on an empty period: the list shows its titles before the first search.
    if (!adodtsCartaCorrecao.Active()) {
        // The last day is one before the first, for example from the 10th to the 9th, so no date
        // can match and the query only delivers its columns. A list that is already open is left
        // as it was.
        FiltroCCe nenhum;
        nenhum.tipo = FiltroCCe::Tipo::Periodo;
        nenhum.dataInicial = dtpIni->date();
        nenhum.dataFinal = nenhum.dataInicial.addDays(-1);
        PesquisaCCe(adodtsCartaCorrecao, db::currentCompany(), nenhum);
    }
    edtNFIni->setFocus();
}

// Fills only the fields that belong to the checked option; the others keep the defaults of
// FiltroCCe. The period is the final else, so it also serves when neither of the first two buttons
// is checked.
void TfrmCartaCorrecao::Pesquisar()
{
    FiltroCCe f;
    if (rdbOpc1->isChecked()) {
        f.tipo = FiltroCCe::Tipo::Destinatario;
        f.texto = edtTxtPesquisa->text();
        f.semelhanca = ckbPorSemelhanca->isChecked();
    } else if (rdbOpc2->isChecked()) {
        f.tipo = FiltroCCe::Tipo::Numero;
        f.nfInicial = edtNFIni->text();
        f.nfFinal = edtNFFim->text();
        f.serie = edtSerieFiltro->text();
    } else {
        f.tipo = FiltroCCe::Tipo::Periodo;
        f.dataInicial = dtpIni->date();
        f.dataFinal = dtpFim->date();
    }
    PesquisaCCe(adodtsCartaCorrecao, db::currentCompany(), f);
}

// Also used to blank the group: with encontrada false the number, customer, value and branch show
// nothing instead of 0, and a null date formats to an empty string.
void TfrmCartaCorrecao::mostraNota(const InfNFeCCe &nota)
{
    dbeNF->setText(nota.encontrada ? QString::number(nota.nf) : QString());
    dbeChave->setText(nota.chave);
    dbeCodCli->setText(nota.encontrada ? QString::number(nota.codCli) : QString());
    dbeNome->setText(nota.destinatario.razaoSocial);
    dbeValor->setText(nota.encontrada ? formatFloat(QStringLiteral("#,##0.00"), nota.valor)
                                      : QString());
    dbeEmissao->setText(nota.emissao.toString(QStringLiteral("dd/MM/yyyy")));
    dbeSerie->setText(nota.serie);
    dbeFilial->setText(nota.encontrada ? QString::number(nota.filial) : QString());
}

// Reads the dataset's current row, not carta_, so the list must be open and have a row. Callers
// make sure of that by calling cartaDaLista first and stopping when it returns false.
int TfrmCartaCorrecao::statusDaLista() const
{
    return adodtsCartaCorrecao.FieldByName(QStringLiteral("CCE_CSTAT")).AsInteger();
}

bool TfrmCartaCorrecao::cartaDaLista()
{
    db::Dataset &d = adodtsCartaCorrecao;
    // On an empty or closed list carta_ and the detail page stay untouched, so a caller must stop
    // on false and not go on with the letter loaded before.
    if (!d.Active() || d.IsEmpty())
        return false;
    const auto campo = [&d](const char *c) -> const db::Field & {
        return d.FieldByName(QLatin1String(c));
    };
    // Starts from a blank letter so that nothing of the previous one survives in a field not
    // copied below.
    carta_ = {};
    carta_.empresa = campo("COD_EMP").AsInteger();
    carta_.filial = campo("COD_DIV").AsInteger();
    carta_.codLanc = campo("COD_LANC").AsInteger();
    carta_.numero = campo("CCE_NRO_CORRECAO").AsInteger();
    carta_.nf = campo("NF").AsInteger();
    carta_.serie = campo("SERIE").AsString().trimmed();
    carta_.chave = campo("NFE_CHAVEACESSO").AsString().trimmed();
    carta_.texto = campo("CCE_TEXTO_CORRECAO").AsString();
    // The invoice's details are read from the database again, found by the letter's company and
    // access key; the other search arguments are left at zero and empty.
    mostraNota(CarregaInfNFe(dm_.adoconn(), carta_.empresa, 0, QString(), QString(), carta_.chave));
    dbeNroCorrecao->setText(QString::number(carta_.numero));
    dbeDataCorrecao->setText(campo("CCE_DATA_CORRECAO").AsString());
    dbeCCeTextoCorrecao->setPlainText(carta_.texto);
    dbeProtocolo->setText(campo("CCE_NRO_PROTOCOLO").AsString());
    dbeDhProtocolo->setText(campo("CCE_DH_PROTOCOLO").AsString());
    dbeMsgResultado->setText(campo("CCE_MSG_RESULTADO").AsString());
    dbeStatus->setText(campo("CCE_CSTAT").AsString());
    return true;
}

// The common way out of saving, cancelling and deleting. It undoes the edit state set on entry,
// while carta_ and the detail fields keep their last content until the next letter is loaded or
// started.
void TfrmCartaCorrecao::voltaParaLista(const QString &status)
{
    // Cleared before the grid is enabled, since the row handler ignores every move while this is
    // true and the dataset would stay behind the grid.
    editando_ = false;
    dbGridMain->setEnabled(true);
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    SetBrowseMode(true);
    setStatus(status);
    // The text edit takes the focus only if it can be used at that moment; otherwise the focus is
    // left where it is.
    if (edtTxtPesquisa->isVisible() && edtTxtPesquisa->isEnabled())
        edtTxtPesquisa->setFocus();
}

void TfrmCartaCorrecao::mostraDetalhe()
{
    // The letter is edited outside the list's dataset, so the template's page check (which
    // wants a searched record) must not send a new letter back to the list.
    const QSignalBlocker semVerificacao(pgcPrincipal);
    // The blocker ends with this method, so the template still sees later page changes made by the
    // user.
    pgcPrincipal->setCurrentWidget(tbsDetalhe);
}

// Opens an empty letter in edit mode. It relies on the reset leaving numero and nf at 0: the first
// lets the invoice search run, the second makes saving refuse until an invoice is chosen.
void TfrmCartaCorrecao::actNovoExecute()
{
    carta_ = {};
    carta_.empresa = db::currentCompany();
    mostraNota({});
    for (QLineEdit *e : {dbeNroCorrecao, dbeDataCorrecao, dbeProtocolo, dbeDhProtocolo,
                         dbeMsgResultado, dbeStatus})
        e->clear();
    dbeCCeTextoCorrecao->clear();
    dbeCCeTextoCorrecao->setReadOnly(false);
    editando_ = true;
    // Decides on saving between the insert and the update, and which right is asked for.
    nova_ = true;
    dbGridMain->setEnabled(false);
    mostraDetalhe();
    SetBrowseMode(false);
    setStatus(QStringLiteral("Novo"));
}

void TfrmCartaCorrecao::actPesquisarNFeExecute()
{
    // The invoice can be chosen once, for a new letter. A letter being altered already has a
    // number, and so does a new one after the first successful choice; to take another invoice the
    // user cancels and starts again.
    if (!editando_ || carta_.numero != 0)
        return;
    auto *dialogo = new TfrmPesqNf_CC(dm_, this);
    dialogo->executaModal();
    // A number above zero means that an invoice was chosen. Otherwise carta_ and the page stay as
    // they were.
    if (dialogo->numero() > 0) {
        const InfNFeCCe &n = dialogo->nota();
        carta_.filial = n.filial;
        carta_.codLanc = n.codLanc;
        carta_.nf = n.nf;
        carta_.serie = n.serie;
        carta_.chave = n.chave;
        carta_.numero = dialogo->numero();
        mostraNota(n);
        dbeNroCorrecao->setText(QString::number(carta_.numero));
        // The earlier text the dialog brings becomes the starting point of the new letter. When it
        // is empty, whatever the user has already typed is kept.
        if (!dialogo->textoAnterior().isEmpty())
            dbeCCeTextoCorrecao->setPlainText(dialogo->textoAnterior());
        dbeCCeTextoCorrecao->setFocus();
    }
    // Comes last because the invoice data used above is read from the dialog. The form is also its
    // parent, so an exception thrown before this line leaves the dialog to be freed with the form.
    delete dialogo;
}

void TfrmCartaCorrecao::actAlterarExecute()
{
    if (editando_ || !cartaDaLista())
        return;
    // The status is tested only after cartaDaLista has shown that a row exists. This check uses
    // the list as last searched; saving asks the database again through AlteraTextoCCe.
    if (statusDaLista() == 135) {
        info(QStringLiteral("Carta de Correção Eletrônica registrada. Alteração não permitida."));
        return;
    }
    editando_ = true;
    nova_ = false;
    dbeCCeTextoCorrecao->setReadOnly(false);
    dbGridMain->setEnabled(false);
    mostraDetalhe();
    SetBrowseMode(false);
    setStatus(QStringLiteral("Alterar"));
}

// Checks the right, the folder, the invoice and the text in that order before the first write. A
// failed check returns with editando_ still true, so the typed text stays and the user can correct
// it and save again.
void TfrmCartaCorrecao::actSalvarExecute()
{
    if (!editando_)
        return;
    const Usuario u = usuarioAtual();
    db::Database &db = dm_.adoconn();
    const bool nova = nova_;
    app::exigeDireito(db, db::currentCompany(), u.codigo, QStringLiteral("Nota Fiscal"), kMenu,
                      kItem, nova ? app::Direito::Incluir : app::Direito::Alterar);
    // The letter's folder, before anything is written.
    CarregaParametrosNFe(dm_, carta_.filial);
    // These are the parameters of the branch that issued the invoice, which need not be the branch
    // the user works in.
    const db::Dataset &p = dm_.adodts_NFEParametros;
    // A closed dataset, one without rows and a blank setting all end as an empty path, so one test
    // covers the three.
    const QString pasta = p.Active() && !p.IsEmpty()
                              ? p.FieldByName(QStringLiteral("PATHXML_CCE")).AsString().trimmed()
                              : QString();
    if (pasta.isEmpty()) {
        info(QStringLiteral("Diretório de gravação do arquivo XML da CC-e(da filial referente a "
                            "NF-e) não está parametrizado. Acesse Config/Param - Parâmetros, e "
                            "indique diretório para XML CC-e."));
        return;
    }
    // mkpath creates the missing parent folders as well and also returns true when the folder
    // already exists, so only a path that cannot be made stops here.
    if (!QDir().mkpath(pasta)) {
        info(QStringLiteral("Diretório de geração da CC-e não existe ou não estão acessível. Em "
                            "caso de erro ao acessar a unidade de rede, entre em contato com o "
                            "responsável pela rede da empresa."));
        return;
    }
    if (carta_.nf == 0) {
        info(QStringLiteral("Informe a nota fiscal!"));
        mostraDetalhe();
        btnPesqNFe->setFocus();
        return;
    }
    QString texto;
    // AceitaTextoCCe hands back a text even when it refuses, and that text goes into the editor
    // for the user to continue from. When accepted, the returned text, not the editor's, is what
    // is stored and sent.
    if (!AceitaTextoCCe(dbeCCeTextoCorrecao->toPlainText(), texto)) {
        mostraDetalhe();
        dbeCCeTextoCorrecao->setPlainText(texto);
        dbeCCeTextoCorrecao->setFocus();
        return;
    }
    carta_.texto = texto;
    try {
        if (nova) {
            InsereCCe(db, carta_, u.codigo, u.nome);
        } else if (!AlteraTextoCCe(db, carta_, u.codigo)) {
            // Registered meanwhile at another workstation: it is neither changed nor sent.
            info(QStringLiteral("Carta de Correção Eletrônica registrada. Alteração não "
                                "permitida."));
            voltaParaLista(QStringLiteral("Cancelado"));
            return;
        }
    } catch (const std::exception &e) {
        // Nothing has been sent at this point, and the form stays in edit mode with the text
        // intact.
        MensagemSistema(QStringLiteral("Erro ao inserir registro no banco de dados! "
                                       "Msg.Original: ") +
                            errorMessage(e),
                        QStringLiteral("E"));
        return;
    }
    stbPrincipal->showMessage(QStringLiteral("Aguarde, enviando CC-e ao SEFAZ..."));
    // Sent only after the letter is stored, so the database already has its row when the authority
    // is called.
    EnviaCCe(dm_, carta_);
    stbPrincipal->clearMessage();
    FiltroCCe f;
    f.tipo = FiltroCCe::Tipo::Numero;
    // First and last number are equal, so the list shows the letters of this invoice alone: for
    // invoice 1234 the range is 1234 to 1234 within its series. The user's own filter fields are
    // not changed.
    f.nfInicial = f.nfFinal = QString::number(carta_.nf);
    f.serie = carta_.serie;
    PesquisaCCe(adodtsCartaCorrecao, db::currentCompany(), f);
    voltaParaLista(QStringLiteral("Gravado"));
}

void TfrmCartaCorrecao::actCancelarExecute()
{
    if (!editando_)
        return;
    // There is nothing to undo in the database, because an edit is written only on saving.
    voltaParaLista(QStringLiteral("Cancelado"));
}

// Registration is tested twice: on the list's status before the question, and by ExcluiCCe when
// the row is to be removed, since the letter may have been registered after the list was read.
void TfrmCartaCorrecao::actExcluirExecute()
{
    if (editando_ || !cartaDaLista())
        return;
    if (statusDaLista() == 135) {
        info(QStringLiteral("Carta de Correção Eletrônica registrada. Exclusão não permitida."));
        return;
    }
    const Usuario u = usuarioAtual();
    app::exigeDireito(dm_.adoconn(), db::currentCompany(), u.codigo, QStringLiteral("Nota Fiscal"),
                      kMenu, kItem, app::Direito::Excluir);
    mostraDetalhe();
    // Keeps the chosen row fixed while the question is open. Either answer ends in voltaParaLista,
    // which enables the grid again.
    dbGridMain->setEnabled(false);
    setStatus(QStringLiteral("Excluir"));
    if (ConfirmacaoSistema(QStringLiteral("Deseja realmente excluir este registro?"),
                           QStringLiteral("S"))) {
        // A registered letter is never deleted, whatever the list showed.
        const bool excluida = ExcluiCCe(dm_.adoconn(), carta_, u.codigo);
        // The list is read again whether or not the letter was deleted, so a refused one does not
        // keep its old status on screen.
        adodtsCartaCorrecao.Close();
        adodtsCartaCorrecao.Open();
        if (!excluida)
            info(QStringLiteral("Carta de Correção Eletrônica registrada. Exclusão não "
                                "permitida."));
        voltaParaLista(excluida ? QStringLiteral("Excluido") : QStringLiteral("Cancelado"));
    } else {
        voltaParaLista(QStringLiteral("Cancelado"));
    }
}

void TfrmCartaCorrecao::actEmailExecute()
{
    if (editando_ || !cartaDaLista())
        return;
    stbPrincipal->showMessage(QStringLiteral("Aguarde, enviando arquivo XML da CC-e"));
    // A message shown without a timeout stays until replaced, so a failure remains readable in the
    // status bar while success clears the waiting text.
    if (!EnviaEmailCCe(dm_, carta_))
        stbPrincipal->showMessage(QStringLiteral("E-mail não enviado!!"));
    else
        stbPrincipal->clearMessage();
}

void TfrmCartaCorrecao::actImprimirExecute()
{
    // The order matters: cartaDaLista loads the letter and proves there is a row before the status
    // is read. An unregistered letter is passed over without a message.
    if (editando_ || !cartaDaLista() || statusDaLista() != 135)
        return;
    // The report gets the database server's date and time, so it does not depend on the
    // workstation's clock.
    report::ShowPreview(RelatorioCartaCorrecao(dm_.adoconn(), carta_, usuarioAtual().nome,
                                               dm_.adoconn().serverDateTime()),
                        QStringLiteral("Carta de Correção Eletrônica"), this);
}

void TfrmCartaCorrecao::abreInformacoesCCe()
{
    // The address is a setting of the installation; only web addresses are opened.
    const QUrl url(LeChaveRegistro(QStringLiteral("Software\\Tarvo\\NFe"),
                                   QStringLiteral("EnderecoInformacoesCCe")));
    if (!url.isValid() ||
        (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        info(QStringLiteral("Erro ao acessar site FlexDocs!\rMsg. Orig.: endereço não "
                            "configurado ou inválido."));
        return;
    }
    stbPrincipal->showMessage(QStringLiteral("Aguarde, carregando site FlexDocs."));
    // True means only that the address was handed to the system's browser, not that the page has
    // loaded; the waiting text is therefore cleared right after, in both cases.
    if (!QDesktopServices::openUrl(url))
        info(QStringLiteral("Erro ao acessar site FlexDocs!\rMsg. Orig.: não foi possível abrir "
                            "o navegador."));
    stbPrincipal->clearMessage();
}

} // namespace tarvo::nfe
