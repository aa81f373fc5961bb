/*
 * Lists the titles of one creditor, a supplier or an expense account, and starts the work done on
 * them: entry, change, deletion, boleto mark, printing and a look at the stock entry behind a
 * title. The creditor code, the radio buttons and the two dates form the query; EcodExit() checks
 * the code, EdescrEnter() goes back to open titles and carregaLista() refills the grid. The
 * actions take the current record from the grid's model. Entry and change first load the datasets
 * of the shared Tdm_pagar, then open a TF_cadtitulos over them, whose closing reloads the list.
 */
#include "payables/ui/frm_manutencao_titulo.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/row_set.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/frm_temp_actions.h"
#include "framework/ui/rights_actions.h"
#include "framework/ui/tarvo_application.h"
#include "payables/manutencao_titulo_pagar.h"
#include "payables/tdm_pagar.h"
#include "payables/ui/f_cons_forn.h"
#include "payables/ui/frm_just_exclusao_tit.h"
#include "payables/ui/frm_pesq_titulo.h"
#include "payables/ui/relatorio_titulos_credor.h"

#include <QAbstractButton>
#include <QAction>
#include <QCloseEvent>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::payables {

using namespace Qt::StringLiterals;

namespace {

// The last window created wins. The window deletes itself on close and QPointer then turns null,
// so Instancia() returns null instead of a dangling pointer.
QPointer<Tf_titulos> instancia;

// The form keeps a reference to the module, so there must be one. The throw happens while the
// delegating constructor prepares its arguments, before any widget exists.
Tdm_pagar &moduloDoPrograma()
{
    if (Tdm_pagar *dm = dm_pagar())
        return *dm;
    throw Error(u"Módulo de contas a pagar não criado."_s);
}

db::TRyApplicationContextUserData usuarioAtual()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    return u;
}

// Each pair is a result column and its heading, and the position here is the column position in
// the grid. The names are also the keys for valorAtual() and ValorLista(): a column taken out of
// this list reads as empty text in the actions that use it.
const QList<std::pair<const char *, const char *>> &colunasGrade()
{
    static const QList<std::pair<const char *, const char *>> c{
        {"COD_DIV", "Filial"},
        {"DOC", "Documento"},
        {"TITULO", "Lanc."},
        {"TIPO_TITULO", "Tipo"},
        {"PARCELA", "Par."},
        {"VR_TOTAL", "Vr. Total"},
        {"VR_PARCELA", "Vr. Parc."},
        {"DT_EMISSAO", "Dt. Emissão"},
        {"VLR_PAGO", "Valor Pago"},
        {"DT_VENCTO", "Dt. Vencto"},
        {"DT_PAGTO", "Dt. Pagto"},
        {"BOLETO", "Boleto"},
        {"ESPECIE", "Espécie"},
        {"SERIE", "Série"},
        {"DT_VENCTO_ORIG", "Dt.Vecto.Orig."},
        {"OBS", "Observação"},
        {"CONTA_RESULTADO_RED", "Conta Res."},
        {"COD_CUSTOS", "Centro Custo"},
        {"COD_BARRAS", "Linha Digitável"}};
    return c;
}

// The format is chosen by the column's name: a DT_ date of 5 March 2024 shows as 05/03/2024 and a
// VR_ amount gets two decimals. VLR_PAGO does not start with VR_ and needs its own test. Null
// stays blank, so an unpaid instalment does not look like one paid with zero.
QString textoCelula(const QVariant &v, const QString &coluna)
{
    if (v.isNull())
        return QString();
    if (coluna.startsWith(u"DT_"_s))
        return v.toDate().toString(u"dd/MM/yyyy"_s);
    if (coluna.startsWith(u"VR_"_s) || coluna == u"VLR_PAGO"_s)
        return formatFloat(v.toDouble(), 2);
    return v.toString().trimmed();
}

QString totalFormatado(double v)
{
    return formatFloat(u"###,##0.00"_s, v);
}

} // namespace

Tf_titulos::Tf_titulos(QWidget *parent)
    : Tf_titulos(moduloDoPrograma(), db::currentCompany(), usuarioAtual().userCode,
                 usuarioAtual().name, parent)
{
}

Tf_titulos::Tf_titulos(Tdm_pagar &dm, int empresa, int usuario, const QString &nomeUsuario,
                       QWidget *parent)
    : QWidget(parent), dm_(dm), empresa_(empresa), usuario_(usuario), nomeUsuario_(nomeUsuario)
{
    setObjectName(u"f_titulos"_s);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    instancia = this;
    auto *barra = new QToolBar(this);
    actNovo = barra->addAction(u"Novo"_s);
    actNovo->setShortcut(QKeySequence(u"Ctrl+N"_s));
    actAlterar = barra->addAction(u"Alterar"_s);
    actAlterar->setShortcut(QKeySequence(u"Ctrl+A"_s));
    actExcluir = barra->addAction(u"Excluir"_s);
    actExcluir->setShortcut(QKeySequence(u"Ctrl+E"_s));
    actImprimir = new QAction(u"Imprimir"_s, this);
    actImprimir->setShortcut(QKeySequence(u"Ctrl+I"_s));
    addAction(actImprimir);
    const QList<std::pair<QAction *, void (Tf_titulos::*)()>> acoes{
        {actNovo, &Tf_titulos::NovoExecute},
        {actAlterar, &Tf_titulos::AlterarExecute},
        {actExcluir, &Tf_titulos::ExcluirExecute},
        {actImprimir, &Tf_titulos::ImprimirExecute}};
    // The init-capture copies the member pointer into the lambda. The loop's bindings refer to
    // acoes, a local list that is gone by the time an action fires.
    for (const auto &[a, f] : acoes)
        connect(a, &QAction::triggered, this,
                [this, f = f] { ui::guarded([this, f] { (this->*f)(); }); });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(barra);
    layout->addWidget(montaCredor());
    layout->addWidget(montaPesquisa());
    montaGrade();
    layout->addWidget(DBGrid1, 1);
    auto *rodape = new QHBoxLayout;
    lbltotal = new QLabel(u"Tot.Aberto.....:"_s, this);
    lbltotal->setObjectName(u"lbltotal"_s);
    lblTotPago = new QLabel(u"Tot.Pago.....:"_s, this);
    lblTotPago->setObjectName(u"lblTotPago"_s);
    lblTotPago->hide();
    btnBoleto = new QPushButton(u"Boleto"_s, this);
    auto *imprimir = new QPushButton(u"&Imprimir"_s, this);
    btnFechar = new QPushButton(u"&Fechar"_s, this);
    auto *ajuda = new QPushButton(u"Ajuda"_s, this);
    rodape->addWidget(lbltotal);
    rodape->addWidget(lblTotPago);
    rodape->addStretch(1);
    for (QPushButton *b : {btnBoleto, imprimir, btnFechar, ajuda})
        rodape->addWidget(b);
    layout->addLayout(rodape);
    connect(btnBoleto, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnBoletoClick(); }); });
    connect(imprimir, &QPushButton::clicked, actImprimir, &QAction::trigger);
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    connect(ajuda, &QPushButton::clicked, this, [this] { AbreAjudaAntiga(this); });
    // This and the four members assigned after it are the way the actions reach other windows;
    // replacing one changes what is shown without touching the action. Here nullopt means that no
    // reason was confirmed, and ExcluirExecute() then deletes nothing.
    pedeJustificativa = [this]() -> std::optional<QString> {
        TfrmJustExclusaoTit dialogo(u"CP"_s, this);
        dialogo.exec();
        if (!dialogo.ExclusaoConfirmada)
            return std::nullopt;
        return dialogo.JustificativaExclusao;
    };
    pesquisaTitulo = [this]() -> std::optional<EscolhaTitulo> {
        TfrmPesqTitulo pesquisa(dm_.Connection(), empresa_, this);
        // Tipo goes in as the current "F" or "D" and comes back as part of the answer: "C", or a
        // creditor code of 0, means that no title was chosen.
        pesquisa.Tipo = flag();
        if (codigoCredor() > 0)
            pesquisa.CodCredor = codigoCredor();
        pesquisa.edtNumero->setText(edtNumTit->text());
        pesquisa.exec();
        if (pesquisa.Tipo == u"C"_s || pesquisa.CodForn() <= 0)
            return std::nullopt;
        return EscolhaTitulo{pesquisa.CodForn(), pesquisa.Titulo(), pesquisa.DtPagto()};
    };
    // Returns 0 when nothing was chosen, which EcodExit() takes as a cancelled search.
    consultaFornecedor = [this] {
        TF_consForn consulta(dm_.Connection(), empresa_, this);
        consulta.exec();
        return TF_consForn::FornecedorEscolhido() ? consulta.CodigoEscolhido() : 0;
    };
    mostraEntrada = [this](TF_cadtitulos *w) {
        // caixa_ is tested when the window is shown, not when this lambda is made, because
        // AbreParaLancamentoCaixa() can fill it only after construction. For a cash movement the
        // entry blocks the rest of the program; otherwise both windows stay usable.
        if (caixa_) {
            w->setWindowModality(Qt::ApplicationModal);
            w->show();
            return;
        }
        w->move(50, 50);
        w->show();
    };
    mostraRelatorio = [this](const report::Document &d) {
        report::ShowPreview(d, Caption(), this);
    };
    resize(1180, 600);
}

Tf_titulos::~Tf_titulos()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
    DBGrid1->setModel(nullptr);
}

QString Tf_titulos::Caption()
{
    return u":: Titulos ::"_s;
}

Tf_titulos *Tf_titulos::Instancia()
{
    return instancia.data();
}

QWidget *Tf_titulos::montaCredor()
{
    auto *box = new QWidget(this);
    auto *g = new QGridLayout(box);
    g->setContentsMargins(0, 0, 0, 0);
    rbforn = new QRadioButton(u"F&ornecedor"_s, box);
    rbdesp = new QRadioButton(u"&Despesa"_s, box);
    lblCredor = new QLabel(u"Fornecedor"_s, box);
    Ecod = new QLineEdit(box);
    Ecod->setObjectName(u"Ecod"_s);
    // Nine digits always fit an int (999999999 against a limit of 2147483647), so toInt() in
    // codigoCredor() cannot overflow. The title number field has the same limit through its
    // validator.
    Ecod->setMaxLength(9);
    Ecod->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), Ecod));
    Edescr = new QLineEdit(box);
    Edescr->setObjectName(u"Edescr"_s);
    Edescr->setReadOnly(true);
    llbdespesa = new QListWidget(box);
    llbdespesa->setObjectName(u"llbdespesa"_s);
    llbdespesa->hide();
    Ecod->installEventFilter(this);
    llbdespesa->installEventFilter(this);
    g->addWidget(rbforn, 0, 0);
    g->addWidget(rbdesp, 1, 0);
    g->addWidget(lblCredor, 0, 1);
    g->addWidget(Ecod, 1, 1);
    g->addWidget(Edescr, 1, 2);
    g->addWidget(llbdespesa, 2, 2);
    g->setColumnStretch(2, 1);
    connect(rbforn, &QRadioButton::clicked, this,
            [this] { ui::guarded([this] { rbfornClick(); }); });
    connect(rbdesp, &QRadioButton::clicked, this,
            [this] { ui::guarded([this] { rbdespClick(); }); });
    connect(Ecod, &QLineEdit::returnPressed, this, [this] {
        ui::guarded([this] {
            // On an empty expense code EcodExit() returns true after opening the expense list.
            // There is no creditor yet, so loading waits until escolheDespesa() has one.
            if (EcodExit() && !llbdespesa->isVisible())
                EdescrEnter();
        });
    });
    connect(llbdespesa, &QListWidget::itemActivated, this,
            [this] { ui::guarded([this] { escolheDespesa(); }); });
    return box;
}

QWidget *Tf_titulos::montaPesquisa()
{
    auto *box = new QWidget(this);
    auto *h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    // Radio buttons exclude one another within the same parent widget. The situation and number
    // choices therefore sit in separate boxes; under one parent, picking Documento would clear
    // Abertos.
    auto *tipo = new QGroupBox(box);
    auto *t = new QHBoxLayout(tipo);
    rbAbertos = new QRadioButton(u"Abertos"_s, tipo);
    rbLiquidados = new QRadioButton(u"Liquidados"_s, tipo);
    rbAmbos = new QRadioButton(u"Ambos"_s, tipo);
    rbAbertos->setChecked(true);
    for (QRadioButton *r : {rbAbertos, rbLiquidados, rbAmbos}) {
        t->addWidget(r);
        // Tied to clicked, which setChecked() does not emit. Code that changes the choice, such as
        // rbfornClick() or EdescrEnter(), can do so without a query, and mostraTituloEncontrado()
        // has to call the handler itself.
        connect(r, &QRadioButton::clicked, this,
                [this] { ui::guarded([this] { wwrdgTipoPesqClick(); }); });
    }
    pndt = new QWidget(box);
    auto *p = new QHBoxLayout(pndt);
    p->setContentsMargins(0, 0, 0, 0);
    medti = new QDateEdit(QDate::currentDate(), pndt);
    medtf = new QDateEdit(QDate::currentDate(), pndt);
    for (QDateEdit *d : {medti, medtf}) {
        d->setDisplayFormat(u"dd/MM/yyyy"_s);
        // editingFinished comes with Enter and with loss of focus, so leaving either date reloads
        // the list, even when the date did not change.
        connect(d, &QDateEdit::editingFinished, this,
                [this] { ui::guarded([this] { medtfExit(); }); });
    }
    p->addWidget(new QLabel(u"De"_s, pndt));
    p->addWidget(medti);
    p->addWidget(new QLabel(u"Até"_s, pndt));
    p->addWidget(medtf);
    pndt->hide();
    auto *numero = new QGroupBox(box);
    auto *n = new QHBoxLayout(numero);
    rbDocumento = new QRadioButton(u"Documento"_s, numero);
    rbLancamento = new QRadioButton(u"Lançamento"_s, numero);
    rbDocumento->setChecked(true);
    edtNumTit = new QLineEdit(numero);
    edtNumTit->setObjectName(u"edtNumTit"_s);
    edtNumTit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"[0-9]{0,9}"_s), edtNumTit));
    spbPesq = new QPushButton(u"Pesquisar"_s, numero);
    for (QWidget *w :
         std::initializer_list<QWidget *>{rbDocumento, rbLancamento, edtNumTit, spbPesq})
        n->addWidget(w);
    connect(spbPesq, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { PesquisaTituloPorNumero(); }); });
    h->addWidget(tipo);
    h->addWidget(pndt);
    h->addStretch(1);
    h->addWidget(numero);
    return box;
}

void Tf_titulos::montaGrade()
{
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    modelo_ = new QStandardItemModel(0, int(colunasGrade().size()), DBGrid1);
    for (int i = 0; i < colunasGrade().size(); ++i) {
        // colunas_ is filled in the same order as the headings, so an index in it is also the
        // model's column number. The lookups by name depend on the two staying aligned.
        colunas_ << QLatin1String(colunasGrade()[i].first);
        modelo_->setHeaderData(i, Qt::Horizontal, QString::fromUtf8(colunasGrade()[i].second));
    }
    DBGrid1->setModel(modelo_);
    connect(DBGrid1, &QTableView::doubleClicked, this,
            [this] { ui::guarded([this] { DBGrid1DblClick(); }); });
}

void Tf_titulos::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first show prepares the form. Running FormShow() again when a hidden window comes
    // back would clear the creditor and the rows through rbfornClick() or rbdespClick().
    if (!mostrado_) {
        mostrado_ = true;
        ui::guarded([this] { FormShow(); });
    }
}

void Tf_titulos::closeEvent(QCloseEvent *event)
{
    // The entry window is created without a parent, so it would not go away with this one by
    // itself.
    if (entrada_)
        entrada_->close();
    event->accept();
}

void Tf_titulos::keyPressEvent(QKeyEvent *event)
{
    // Escape works in two steps: from most controls it returns to the creditor code, and only with
    // the focus on one of the creditor radio buttons does it close the window.
    if (event->key() == Qt::Key_Escape) {
        if (rbforn->hasFocus() || rbdesp->hasFocus())
            close();
        else
            Ecod->setFocus();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool Tf_titulos::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    // Undoes mostraListaDespesas(): the number field was disabled while the list was open and must
    // be enabled again here. Returning true keeps the key from reaching keyPressEvent().
    if (watched == llbdespesa && key == Qt::Key_Escape) {
        llbdespesa->hide();
        edtNumTit->setEnabled(true);
        Ecod->clear();
        Edescr->clear();
        Ecod->setFocus();
        return true;
    }
    // Up and Down move the grid's selection while the focus stays in the code field. The row is
    // clamped: with 3 rows and row 2 selected, Down asks for 3 and stays on 2. An empty grid is
    // left out because its upper bound would be -1, below the lower one.
    if (watched == Ecod && (key == Qt::Key_Down || key == Qt::Key_Up) && modelo_->rowCount() > 0) {
        const int linha =
            qBound(0, linhaAtual() + (key == Qt::Key_Down ? 1 : -1), modelo_->rowCount() - 1);
        DBGrid1->selectRow(linha);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void Tf_titulos::FormShow()
{
    db::Database &db = dm_.Connection();
    ui::AplicaPermissoesPorRotina(db, usuario_, empresa_, u"Contas a Pagar"_s, u"Titulos"_s,
                                  actNovo, actAlterar, actExcluir);
    // A user without permission for supplier titles starts, and stays, on expenses, since the
    // supplier button is disabled.
    const bool fornecedores = PermiteTitulosFornecedor(db, empresa_, usuario_);
    rbforn->setEnabled(fornecedores);
    if (fornecedores) {
        rbforn->setChecked(true);
        rbfornClick();
        rbforn->setFocus();
    } else {
        rbdesp->setChecked(true);
        rbdespClick();
    }
    medti->setDate(QDate::currentDate());
    medtf->setDate(QDate::currentDate());
}

void Tf_titulos::rbfornClick()
{
    lblCredor->setText(u"Fornecedor"_s);
    Ecod->clear();
    Edescr->clear();
    rbAbertos->setChecked(true);
    pndt->hide();
    // The rows go together with the code, because the actions combine the selected row with the
    // creditor in Ecod; a row left from the former kind would be paired with the wrong one.
    // rbdespClick() follows the same rule.
    modelo_->removeRows(0, modelo_->rowCount());
    Ecod->setFocus();
}

void Tf_titulos::rbdespClick()
{
    lblCredor->setText(u"Despesa"_s);
    Ecod->clear();
    Edescr->clear();
    rbAbertos->setChecked(true);
    pndt->hide();
    modelo_->removeRows(0, modelo_->rowCount());
    Ecod->setFocus();
}

// With neither button checked, as before the first show, the answer is "F".
QString Tf_titulos::flag() const
{
    return rbdesp->isChecked() ? u"D"_s : u"F"_s;
}

// The codes go to the query as they are and also decide which totals show: 0 open, 1 settled, 2
// both.
int Tf_titulos::tipoPesquisa() const
{
    return rbLiquidados->isChecked() ? 1 : rbAmbos->isChecked() ? 2 : 0;
}

// Empty text gives 0, which the callers treat as no creditor.
int Tf_titulos::codigoCredor() const
{
    return Ecod->text().trimmed().toInt();
}

// Resolves the typed code to a name in Edescr. An empty code opens the expense list or the
// supplier search, and a supplier found there passes through the same name check as a typed one.
// False means that the user cancelled or that the code was refused, with the focus back in Ecod
// after a refusal. True can also mean that the expense list is now open, still without a code.
bool Tf_titulos::EcodExit()
{
    db::Database &db = dm_.Connection();
    const QString codigo = Ecod->text().trimmed();
    if (codigo.isEmpty()) {
        if (rbdesp->isChecked()) {
            mostraListaDespesas();
            return true;
        }
        const int escolhido = consultaFornecedor();
        if (escolhido <= 0)
            return false;
        Ecod->setText(QString::number(escolhido));
    }
    if (rbdesp->isChecked()) {
        // The lookup returns only accounts this user may see, so an unknown account and a hidden
        // one give the same empty result and share one message.
        const db::RowSet conta = ContasDespesaVisiveis(db, empresa_, usuario_, codigoCredor());
        if (conta.size() == 0) {
            MensagemSistema(u"Despesa não cadastrada ou visualização não permitida!"_s, u"I"_s);
            Ecod->setFocus();
            return false;
        }
        Edescr->setText(conta.value(0, u"DESCRICAO"_s).toString().trimmed());
        return true;
    }
    const std::optional<QString> nome = app::FantasiaFornecedor(db, empresa_, codigoCredor());
    if (!nome) {
        MensagemSistema(u"Fornecedor não cadastrado"_s, u"I"_s);
        Ecod->setFocus();
        return false;
    }
    Edescr->setText(*nome);
    return true;
}

void Tf_titulos::mostraListaDespesas()
{
    llbdespesa->clear();
    const db::RowSet contas = ContasDespesaVisiveis(dm_.Connection(), empresa_, usuario_);
    for (qsizetype i = 0; i < contas.size(); ++i) {
        auto *item =
            new QListWidgetItem(contas.value(i, u"DESCRICAO"_s).toString().trimmed(), llbdespesa);
        // The code travels with the item, so two accounts with the same description remain
        // distinct when one is picked.
        item->setData(Qt::UserRole, contas.value(i, u"COD_CONTA"_s));
    }
    llbdespesa->show();
    // No search by number while the list waits for a choice; both ways out of the list, choosing
    // an item and Escape, enable the field again.
    edtNumTit->setEnabled(false);
    llbdespesa->setFocus();
}

void Tf_titulos::escolheDespesa()
{
    QListWidgetItem *item = llbdespesa->currentItem();
    if (!item)
        return;
    Ecod->setText(item->data(Qt::UserRole).toString());
    Edescr->setText(item->text());
    llbdespesa->hide();
    edtNumTit->setEnabled(true);
    EdescrEnter();
}

// Shows the creditor's open titles from a clean state. It also runs after the entry window closes,
// so a list of settled titles returns to the open ones.
void Tf_titulos::EdescrEnter()
{
    rbAbertos->setChecked(true);
    pndt->hide();
    lblTotPago->hide();
    // An action for which acaoRetirada() is true is skipped; enabling it here would give it back
    // to the user.
    for (QAction *a : {actNovo, actAlterar, actExcluir})
        if (!ui::acaoRetirada(a))
            a->setEnabled(true);
    carregaLista(0);
    DBGrid1->setFocus();
}

// Loads the rows and adds up the totals. The payment date alone decides the side: rows of 100 and
// 50 without DT_PAGTO and one with VLR_PAGO 30 and a date give 150 open and 30 paid. An undated
// row counts with its full VR_PARCELA. The type is a parameter, so callers can ask for a view
// directly instead of depending on the radio buttons.
void Tf_titulos::carregaLista(int tipo)
{
    if (codigoCredor() <= 0) {
        modelo_->removeRows(0, modelo_->rowCount());
        return;
    }
    const PRC_ERP_CONS_TIT_PAGAR_Args args{.PCOD_EMP = empresa_,
                                           .PCOD_FORN = codigoCredor(),
                                           .PTIPO_PESQ = tipo,
                                           .PFLAG = flag(),
                                           .PDT_INI = medti->date(),
                                           .PDT_FIM = medtf->date()};
    const db::RowSet linhas = PRC_ERP_CONS_TIT_PAGAR(dm_.Connection(), args);
    mostraLinhas(linhas);
    double aberto = 0;
    double pago = 0;
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        if (linhas.value(i, u"DT_PAGTO"_s).isNull())
            aberto += linhas.value(i, u"VR_PARCELA"_s).toDouble();
        else
            pago += linhas.value(i, u"VLR_PAGO"_s).toDouble();
    }
    lbltotal->setText(u"Tot.Aberto: "_s + totalFormatado(aberto));
    lblTotPago->setText(u"Tot.Pago: "_s + totalFormatado(pago));
    lbltotal->setVisible(tipo != 1);
    lblTotPago->setVisible(tipo != 0);
}

void Tf_titulos::mostraLinhas(const db::RowSet &linhas)
{
    modelo_->removeRows(0, modelo_->rowCount());
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        QList<QStandardItem *> itens;
        for (const QString &c : std::as_const(colunas_)) {
            const QVariant v = linhas.value(i, c);
            auto *item = new QStandardItem(textoCelula(v, c));
            // The cell shows formatted text, while the raw value stays in UserRole. valorAtual()
            // reads the raw one, so keys and codes do not depend on display formats; ValorLista()
            // returns what is on screen.
            item->setData(v, Qt::UserRole);
            if (c.startsWith(u"VR_"_s) || c == u"VLR_PAGO"_s)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            itens << item;
        }
        modelo_->appendRow(itens);
    }
    // Selecting the first row gives the actions a current record right after each load.
    if (modelo_->rowCount() > 0)
        DBGrid1->selectRow(0);
}

// Open titles load at once. Settled ones and both need a period, so the grid is emptied, the
// totals go back to their blank labels and the focus moves to the first date; medtfExit() loads
// when a date is left.
void Tf_titulos::wwrdgTipoPesqClick()
{
    modelo_->removeRows(0, modelo_->rowCount());
    const int tipo = tipoPesquisa();
    pndt->setVisible(tipo != 0);
    if (tipo == 0) {
        lbltotal->setText(u"Tot.Aberto.....:"_s);
        lbltotal->show();
        lblTotPago->hide();
        carregaLista(0);
        return;
    }
    lblTotPago->setText(u"Tot.Pago.....:"_s);
    lblTotPago->show();
    lbltotal->setText(u"Tot.Aberto.....:"_s);
    lbltotal->setVisible(tipo == 2);
    medti->setFocus();
}

void Tf_titulos::medtfExit()
{
    // The open view has its period panel hidden, so a date losing the focus then must not start a
    // query.
    if (tipoPesquisa() != 0)
        carregaLista(tipoPesquisa());
}

int Tf_titulos::LinhasLista() const
{
    return modelo_->rowCount();
}

QString Tf_titulos::ValorLista(int linha, const QString &coluna) const
{
    const int c = int(colunas_.indexOf(coluna));
    return c < 0 ? QString() : modelo_->index(linha, c).data().toString();
}

// Falls back from the current index to the selection and then to row 0, so -1 comes back only for
// an empty grid. The actions use that as their test for having something to work on.
int Tf_titulos::linhaAtual() const
{
    const QModelIndex i = DBGrid1->currentIndex();
    if (i.isValid())
        return i.row();
    const QModelIndexList s = DBGrid1->selectionModel()->selectedRows();
    return s.isEmpty() ? (modelo_->rowCount() > 0 ? 0 : -1) : s.first().row();
}

// No row, or a column that is not in the grid, gives empty text, which toInt() turns into 0.
QString Tf_titulos::valorAtual(const QString &coluna) const
{
    const int l = linhaAtual();
    const int c = int(colunas_.indexOf(coluna));
    return l < 0 || c < 0 ? QString()
                          : modelo_->index(l, c).data(Qt::UserRole).toString().trimmed();
}

// The first row with this number wins, so a title split into instalments is placed on its first
// listed one. Without a match the selection stays as it was.
void Tf_titulos::posicionaTitulo(int titulo)
{
    const int c = int(colunas_.indexOf(u"TITULO"_s));
    for (int l = 0; l < modelo_->rowCount(); ++l)
        if (modelo_->index(l, c).data(Qt::UserRole).toInt() == titulo) {
            DBGrid1->selectRow(l);
            DBGrid1->setCurrentIndex(modelo_->index(l, 0));
            return;
        }
}

void Tf_titulos::PesquisaTituloPorNumero()
{
    // Without a number the search dialog opens, and there the creditor may still be blank. With a
    // number the search runs within the creditor on screen, so one has to be informed first.
    if (edtNumTit->text().trimmed().isEmpty()) {
        if (const std::optional<EscolhaTitulo> e = pesquisaTitulo())
            mostraTituloEncontrado(*e);
        return;
    }
    if (Ecod->text().trimmed().isEmpty() && Edescr->text().trimmed().isEmpty()) {
        MensagemSistema(rbdesp->isChecked() ? u"Informe a despesa!"_s : u"Informe o fornecedor!"_s,
                        u"I"_s);
        Ecod->setFocus();
        return;
    }
    const db::RowSet r =
        payables::PesquisaTituloPorNumero(dm_.Connection(), empresa_, codigoCredor(), flag(),
                                          rbDocumento->isChecked(), edtNumTit->text().toInt());
    if (r.size() == 0) {
        MensagemSistema(u"Título não encontrado!"_s, u"I"_s);
        edtNumTit->setFocus();
        return;
    }
    mostraTituloEncontrado({.credor = r.value(0, u"COD_FORN"_s).toInt(),
                            .titulo = r.value(0, u"TITULO"_s).toInt(),
                            .pagamento = r.value(0, u"DT_PAGTO"_s).toDate()});
}

// Brings a found title on screen by going through the same steps as a user: creditor, open list
// and, for a paid title, the settled list of its payment day. A title paid on 10/05/2024 is listed
// with both dates at 10/05/2024.
void Tf_titulos::mostraTituloEncontrado(const EscolhaTitulo &e)
{
    Ecod->setText(QString::number(e.credor));
    if (!EcodExit())
        return;
    EdescrEnter();
    if (e.pagamento.isValid()) {
        rbLiquidados->setChecked(true);
        wwrdgTipoPesqClick();
        medti->setDate(e.pagamento);
        medtf->setDate(e.pagamento);
        // Loaded by hand, because setDate() does not emit editingFinished.
        carregaLista(1);
    }
    DBGrid1->setFocus();
    // Comes after the focus change: medti losing the focus can reload the list and select its
    // first row, which would undo the positioning.
    posicionaTitulo(e.titulo);
}

TF_cadtitulos *Tf_titulos::criaEntrada(bool novo)
{
    ModoTituloPagar modo{.empresa = empresa_,
                         .usuario = usuario_,
                         .nomeUsuario = nomeUsuario_,
                         .despesa = rbdesp->isChecked(),
                         .novo = novo,
                         .caixa = novo ? caixa_ : std::nullopt};
    // A window of its own: the maintenance window may sit in the main window's area.
    entrada_ = new TF_cadtitulos(dm_, modo);
    // The window is captured by value because entrada_ is reset inside. That reset comes before
    // close(), so closeEvent() does not try to close the entry a second time. After a saved cash
    // title this window closes as well, leaving tituloDoCaixaGravado_ set; in other cases the list
    // is reloaded.
    connect(entrada_, &TF_cadtitulos::fechada, this, [this, w = entrada_] {
        const bool gravado = w->Gravado;
        entrada_ = nullptr;
        if (gravado && caixa_) {
            tituloDoCaixaGravado_ = true;
            close();
            return;
        }
        ui::guarded([this] { EdescrEnter(); });
    });
    // Covers an entry window destroyed without sending fechada. The comparison keeps an older
    // window's end from clearing the pointer to a newer one.
    connect(entrada_, &QObject::destroyed, this, [this, w = entrada_] {
        if (entrada_ == w)
            entrada_ = nullptr;
    });
    return entrada_;
}

void Tf_titulos::NovoExecute()
{
    if (codigoCredor() <= 0) {
        MensagemSistema(rbdesp->isChecked() ? u"Informe a despesa!"_s : u"Informe o fornecedor!"_s,
                        u"I"_s);
        return;
    }
    db::Database &db = dm_.Connection();
    dm_.AbreTitulo(empresa_, codigoCredor(), -1, u"NF"_s);
    db::Dataset &t = dm_.TB_TITULOS;
    t.Append();
    // The suggested branch is the lowest code of the company: with branches 2, 5 and 9 it is 2.
    // MIN over no rows gives null, and the field then starts empty.
    const QVariant filial =
        db.scalar(u"SELECT MIN(COD_DIV) FROM TDIVISAO WHERE COD_EMP = ?"_s, {empresa_});
    for (const auto &[c, v] : {std::pair{u"COD_EMP"_s, QVariant(empresa_)},
                               {u"TITULO"_s, QVariant(0)},
                               {u"COD_DIV"_s, filial},
                               {u"COD_FORN"_s, QVariant(codigoCredor())},
                               {u"TIPO_TITULO"_s, QVariant(u"NF"_s)},
                               {u"SITUACAO"_s, QVariant(u"A"_s)},
                               {u"TIPO_RATEIO"_s, QVariant(0)},
                               {u"TIPO_INCLUSAO"_s, QVariant(u"1"_s)}})
        t.FieldByName(c).SetValue(v);
    dm_.AbreParcelas(empresa_, codigoCredor(), -1, u"NF"_s);
    // Runs after the defaults above because it overwrites several of them, and before the entry
    // window is built over the same datasets.
    if (caixa_)
        preencheDoCaixa();
    TF_cadtitulos *w = criaEntrada(true);
    // The date and the total came from the cash movement; locking them together with lk_condicao
    // keeps them as that movement gave them.
    if (caixa_)
        for (QWidget *c :
             std::initializer_list<QWidget *>{w->db_dtemissao, w->db_vrtotal, w->lk_condicao})
            c->setEnabled(false);
    mostraEntrada(w);
}

// Has to be called before NovoExecute(), which reads caixa_ to fill, lock and show the entry. It
// opens nothing by itself.
void Tf_titulos::AbreParaLancamentoCaixa(const LancamentoCaixaTitulo &lancamento)
{
    caixa_ = lancamento;
    actImprimir->setEnabled(false);
    actAlterar->setEnabled(false);
    actExcluir->setEnabled(false);
}

// Requires caixa_ to be set, since it is dereferenced without a test, and TB_TITULOS to hold the
// row appended by NovoExecute().
void Tf_titulos::preencheDoCaixa()
{
    db::Database &db = dm_.Connection();
    db::Dataset &t = dm_.TB_TITULOS;
    const LancamentoCaixaTitulo &l = *caixa_;
    const QVariant tipo =
        db.scalar(u"SELECT TIPO_DOCTO FROM CX_PARAMLANCTO WHERE COD_EMP = ? AND COD_FIL = ?"
                  " AND COD_PORT = ? ORDER BY COD_PARAM LIMIT 1"_s,
                  {empresa_, l.filial, l.portador});
    QSqlQuery p =
        db.exec(u"SELECT TIT_SERIE, TIT_ESPECIE, FPG_PAD FROM CX_PORTADOR WHERE COD_EMP = ? AND"
                " COD_FIL = ? AND COD_PORT = ?"_s,
                {empresa_, l.filial, l.portador});
    t.FieldByName(u"COD_DIV"_s).SetValue(l.filial);
    t.FieldByName(u"DT_EMISSAO"_s).SetValue(l.data);
    t.FieldByName(u"TITULO"_s).SetValue(l.sequencia);
    t.FieldByName(u"DOC"_s).SetValue(l.sequencia);
    // A blank type leaves the "NF" already set by NovoExecute().
    if (!tipo.toString().trimmed().isEmpty())
        t.FieldByName(u"TIPO_TITULO"_s).SetValue(tipo.toString().trimmed());
    // The title's total is always positive: a movement of -250.00 becomes a title of 250.00.
    t.FieldByName(u"VR_TOTAL"_s).SetValue(qAbs(l.valor));
    if (p.next()) {
        t.FieldByName(u"SERIE"_s).SetValue(p.value(0));
        t.FieldByName(u"ESPECIE"_s).SetValue(p.value(1));
        t.FieldByName(u"FPG"_s).SetValue(p.value(2));
    }
    // NovoExecute() opened the instalments under number -1 and type "NF". The title now has the
    // movement's number and perhaps another type, so they are reopened under the new key, with the
    // type read back from the field.
    dm_.AbreParcelas(empresa_, codigoCredor(), l.sequencia,
                     t.FieldByName(u"TIPO_TITULO"_s).AsString().trimmed());
}

void Tf_titulos::AlterarExecute()
{
    if (linhaAtual() < 0)
        return;
    // Outside the grid's columns valorAtual() gives empty text, hence 0, and the creditor in Ecod
    // completes the key.
    const ChaveTituloCP chave{
        empresa_,
        valorAtual(u"COD_FORN"_s).toInt() > 0 ? valorAtual(u"COD_FORN"_s).toInt() : codigoCredor(),
        valorAtual(u"TITULO"_s).toInt(), valorAtual(u"TIPO_TITULO"_s)};
    db::Database &db = dm_.Connection();
    const bool liquidado = TituloLiquidado(db, chave);
    dm_.AbreTitulo(chave.empresa, chave.fornecedor, chave.titulo, chave.tipo);
    // The list may be older than the table: a title removed in the meantime opens nothing.
    if (dm_.TB_TITULOS.IsEmpty())
        return;
    dm_.TB_TITULOS.Edit();
    dm_.AbreParcelas(chave.empresa, chave.fornecedor, chave.titulo, chave.tipo);
    TF_cadtitulos *w = criaEntrada(false);
    // These fields identify the title being changed, so they are locked whether or not it is
    // settled.
    for (QWidget *c :
         std::initializer_list<QWidget *>{w->dblcboxFil, w->Eforn, w->db_titulo, w->wwdbcbbTipo})
        c->setEnabled(false);
    w->cbLinhaDig->setEnabled(true);
    // A settled title still opens, but for consultation: after the message the window gets another
    // caption and the fields listed here are locked. cbLinhaDig, enabled just above, stays usable.
    if (liquidado) {
        MensagemSistema(u"Alteração não permitida, título liquidado !"_s, u"E"_s);
        w->setWindowTitle(u":: Consulta de Título ::"_s);
        for (QWidget *c : std::initializer_list<QWidget *>{
                 w->db_dtemissao, w->db_vrtotal, w->lk_condicao, w->btnIncluirParcela,
                 w->btnAlterarParcela, w->dbDoc, w->dbEspecie, w->dbSerie, w->cbContaConta,
                 w->cbContaDescricao, w->cbContaReduzido, w->dblckCodCusto, w->dblckDescCusto,
                 w->wwdbcbbTipoInc})
            c->setEnabled(false);
    } else {
        // NovoExecute() writes "1" in TIPO_INCLUSAO; titles with "0" keep document, species and
        // series locked.
        const bool automatica =
            dm_.TB_TITULOS.FieldByName(u"TIPO_INCLUSAO"_s).AsString().trimmed() == u"0"_s;
        for (QWidget *c : std::initializer_list<QWidget *>{w->dbDoc, w->dbEspecie, w->dbSerie})
            c->setEnabled(!automatica);
        // One paid instalment is enough to lock lk_condicao and hide the recalculation, even while
        // others are still open.
        const bool algumaPaga = TituloTemParcelaPaga(db, chave);
        w->lk_condicao->setEnabled(!algumaPaga);
        w->btnRecalcular->setVisible(!algumaPaga);
    }
    mostraEntrada(w);
}

void Tf_titulos::ExcluirExecute()
{
    if (linhaAtual() < 0)
        return;
    // The key has no instalment number: the request is for the whole title, although the grid
    // shows a row for each instalment.
    const ChaveTituloCP chave{
        empresa_,
        valorAtual(u"COD_FORN"_s).toInt() > 0 ? valorAtual(u"COD_FORN"_s).toInt() : codigoCredor(),
        valorAtual(u"TITULO"_s).toInt(), valorAtual(u"TIPO_TITULO"_s)};
    // Tested before the confirmation, so nobody is asked to justify a deletion that would be
    // refused anyway.
    if (TituloTemParcelaPaga(dm_.Connection(), chave)) {
        MensagemSistema(MensagemExclusaoParcelasPagas(), u"E"_s);
        return;
    }
    if (!ConfirmacaoSistema(u"Exclui título? "_s, u"N"_s))
        return;
    const std::optional<QString> motivo = pedeJustificativa();
    if (!motivo)
        return;
    try {
        ExcluiTituloPagar(dm_.Connection(), {.chave = chave,
                                             .filial = valorAtual(u"COD_DIV"_s).toInt(),
                                             .despesa = rbdesp->isChecked(),
                                             .usuario = usuario_,
                                             .nomeUsuario = nomeUsuario_,
                                             .motivo = *motivo});
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"E"_s);
    }
    carregaLista(tipoPesquisa());
}

void Tf_titulos::btnBoletoClick()
{
    if (linhaAtual() < 0)
        return;
    const std::optional<QString> valor = ProximaMarcaBoleto(valorAtual(u"BOLETO"_s));
    if (!valor)
        return;
    // The reload selects row 0, so the position is kept here and restored afterwards. The bounds
    // test matters when the new list is shorter.
    const int linha = linhaAtual();
    // Unlike a deletion, the mark applies to one instalment, so PARCELA goes along with the
    // title's key.
    MarcaBoletoParcela(dm_.Connection(),
                       {.chave = {empresa_, codigoCredor(), valorAtual(u"TITULO"_s).toInt(),
                                  valorAtual(u"TIPO_TITULO"_s)},
                        .parcela = valorAtual(u"PARCELA"_s).toInt(),
                        .filial = valorAtual(u"COD_DIV"_s).toInt(),
                        .valor = *valor});
    carregaLista(tipoPesquisa());
    if (linha < modelo_->rowCount())
        DBGrid1->selectRow(linha);
}

void Tf_titulos::DBGrid1DblClick()
{
    if (linhaAtual() < 0)
        return;
    const std::optional<int> lanc = EntradaDoTitulo(dm_.Connection(), empresa_, codigoCredor(),
                                                    valorAtual(u"TITULO"_s).toInt());
    // The stock form is created by its registered name. A title without a stock entry and a form
    // that could not be created end in the same message.
    QWidget *movimento = lanc ? CriaFormPorNome(u"TF_movim_est"_s) : nullptr;
    if (!movimento) {
        MensagemSistema(u"Título/Parcela não gerado pela entrada de Produto"_s, u"I"_s);
        return;
    }
    // Only to look at: every action that writes is withdrawn.
    for (const char *acao : {"actNovo", "actAlterar", "actExcluir", "actCancelar", "actSalvar",
                             "actPesquisa", "actNovoItem", "actExcluirItem"})
        ui::retiraAcao(movimento->findChild<QAction *>(QLatin1String(acao)));
    for (const char *botao :
         {"btnValidaCompras", "btnSalvarItem", "btnIncluirItem", "btnExcluirItem"})
        if (auto *b = movimento->findChild<QAbstractButton *>(QLatin1String(botao))) {
            b->setEnabled(false);
            b->hide();
        }
    // No pointer to the form is kept here, so it has to delete itself when closed.
    movimento->setAttribute(Qt::WA_DeleteOnClose);
    movimento->move(10, 10);
    movimento->show();
    // Only a QWidget is known here, so the method is found by name at run time. Renaming
    // MostraLancamento or changing its int parameter would still compile, but the form would open
    // without the entry.
    QMetaObject::invokeMethod(movimento, "MostraLancamento", Q_ARG(int, *lanc));
}

void Tf_titulos::ImprimirExecute()
{
    if (Ecod->text().trimmed().isEmpty()) {
        MensagemSistema(u"Selecione um Fornecedor/Despesa."_s, u"I"_s);
        return;
    }
    // Queries again with the filters now on screen instead of printing the grid, so the report
    // also works when the grid is empty, as after switching to settled titles and before leaving a
    // date.
    db::RowSet linhas;
    try {
        linhas = PRC_ERP_CONS_TIT_PAGAR(dm_.Connection(), {.PCOD_EMP = empresa_,
                                                           .PCOD_FORN = codigoCredor(),
                                                           .PTIPO_PESQ = tipoPesquisa(),
                                                           .PFLAG = flag(),
                                                           .PDT_INI = medti->date(),
                                                           .PDT_FIM = medtf->date()});
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao processar dados da pesquisa! - Msg. Org: "_s + errorMessage(e),
                        u"E"_s);
        return;
    }
    mostraRelatorio(
        ImprimeTitulosCredor(linhas, {.tipoPesquisa = tipoPesquisa(),
                                      .inicio = medti->date(),
                                      .fim = medtf->date(),
                                      .despesa = rbdesp->isChecked(),
                                      .nomeCredor = Edescr->text().trimmed(),
                                      .emissao = db::DataHoraServidor(dm_.Connection()).date()}));
}

} // namespace tarvo::payables
