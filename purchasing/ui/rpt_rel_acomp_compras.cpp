/*
 * Collects the filters of the purchasing follow-up report and shows the result in a preview. The
 * constructor builds the controls on the template's body, and the first show fills the combos from
 * the database and sets the default dates. Printing goes through actImprimirExecute, which checks
 * the period, and then Imprime, which turns the controls into a filter and a heading, runs the
 * query and opens the preview. Combo codes are parsed back from the displayed text, and radio ids
 * are positions in the option lists, so both depend on how the controls were filled.
 */
#include "purchasing/ui/rpt_rel_acomp_compras.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "purchasing/acompanhamento_compras.h"
#include "purchasing/ui/consultas_compras.h"
#include "stock/tdm_est.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace tarvo::purchasing {

using namespace Qt::StringLiterals;

namespace {

const QString kUnit = u"UR_rptrelAcompCompras"_s;
const QString kClasse = u"TrptrelAcompCompras"_s;

// Takes what stands before the first hyphen as the code: "12 - Centro" gives 12. An empty combo,
// or a text with no number in front, gives 0 because toInt fails to 0.
int codigoDe(const QComboBox *combo)
{
    return combo->currentText().section(u'-', 0, 0).trimmed().toInt();
}

// Button ids are the positions in options, and callers use them as values, so reordering a list
// changes what is sent to the query. The options must not be empty, since button 0 is checked
// without a test. The box comes back through the last parameter and the caller still has to place
// it in a layout; it owns the group and the buttons.
QButtonGroup *radios(QWidget *parent, const QString &title, const QString &name,
                     const QStringList &options, QGroupBox *&box)
{
    box = new QGroupBox(title, parent);
    box->setObjectName(name);
    auto *l = new QHBoxLayout(box);
    auto *group = new QButtonGroup(box);
    for (int i = 0; i < options.size(); ++i) {
        auto *b = new QRadioButton(options.at(i), box);
        b->setObjectName(name + QString::number(i));
        group->addButton(b, i);
        l->addWidget(b);
    }
    group->button(0)->setChecked(true);
    return group;
}

} // namespace

TrptrelAcompCompras::TrptrelAcompCompras(db::Database &db, QWidget *parent)
    : TfrmTempRel(parent), db_(db)
{
    setObjectName(u"rptrelAcompCompras"_s);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    stbPainel1->setText(kUnit);
    // The template's period is not used: the window has its own date pickers.
    for (QWidget *w : {static_cast<QWidget *>(lblDtIni), static_cast<QWidget *>(lblDtFim),
                       static_cast<QWidget *>(mskDtIni), static_cast<QWidget *>(mskDtFim)})
        w->hide();
    ckbSYSPerObrigatorio->setChecked(false);

    auto *v = new QVBoxLayout(body());
    auto *g = new QGridLayout;
    v->addLayout(g);
    const auto combo = [&](int row, const QString &label, const QString &name) {
        auto *c = new QComboBox(body());
        c->setObjectName(name);
        g->addWidget(new QLabel(label, body()), row, 0);
        g->addWidget(c, row, 1, 1, 3);
        return c;
    };
    cbbFilial = combo(0, u"Filial"_s, u"cbbFilial"_s);
    cbbFabricante = combo(1, u"Fabricante"_s, u"cbbFabricante"_s);
    cbbClasse = combo(2, u"Classe"_s, u"cbbClasse"_s);
    cbbSetor = combo(3, u"Setor"_s, u"cbbSetor"_s);
    edtCodProd = new QLineEdit(body());
    edtCodProd->setObjectName(u"edtCodProd"_s);
    edtDescricao = new QLineEdit(body());
    edtDescricao->setObjectName(u"edtDescricao"_s);
    edtDescricao->setReadOnly(true);
    btnPesquisa = new QPushButton(u"..."_s, body());
    btnPesquisa->setObjectName(u"btnPesquisa"_s);
    btnPesquisa->setToolTip(u"Pesquisar produto"_s);
    g->addWidget(new QLabel(u"Produto"_s, body()), 4, 0);
    g->addWidget(edtCodProd, 4, 1);
    g->addWidget(edtDescricao, 4, 2);
    g->addWidget(btnPesquisa, 4, 3);

    // The same pointer serves both radio groups, so each box must be added to the layout before
    // the next call to radios overwrites it.
    QGroupBox *box = nullptr;
    rdgSituacao = radios(body(), u"Situação"_s, u"rdgSituacao"_s,
                         {u"Ativo"_s, u"Inativo"_s, u"Ambos"_s}, box);
    v->addWidget(box);
    auto *periodo = new QGroupBox(u"Período"_s, body());
    auto *pl = new QHBoxLayout(periodo);
    dtpIni = new QDateEdit(periodo);
    dtpIni->setObjectName(u"dtpIni"_s);
    dtpFim = new QDateEdit(periodo);
    dtpFim->setObjectName(u"dtpFim"_s);
    for (QDateEdit *d : {dtpIni, dtpFim}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(u"dd/MM/yyyy"_s);
    }
    pl->addWidget(new QLabel(u"Data Inicial"_s, periodo));
    pl->addWidget(dtpIni);
    pl->addWidget(new QLabel(u"Data Final"_s, periodo));
    pl->addWidget(dtpFim);
    v->addWidget(periodo);
    // Ids 0 to 3 go unchanged into filtro.ordem, so "Reposição" is sent as 3.
    rdgOrdem = radios(body(), u"Ordem"_s, u"rdgOrdem"_s,
                      {u"Estoque"_s, u"Ociosidade"_s, u"Repr. (R$)"_s, u"Reposição"_s}, box);
    v->addWidget(box);
    btnFuncionalidade = new QPushButton(u"Funcionalidade"_s, body());
    btnFuncionalidade->setObjectName(u"btnFuncionalidade"_s);
    v->addWidget(btnFuncionalidade, 0, Qt::AlignLeft);
    v->addStretch();

    // Codes are typed in upper case. setText moves the cursor to the end, so the position is saved
    // and restored to allow editing in the middle of the code. It does not emit textEdited, so the
    // handler does not call itself.
    connect(edtCodProd, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (t != t.toUpper()) {
            const int pos = edtCodProd->cursorPosition();
            edtCodProd->setText(t.toUpper());
            edtCodProd->setCursorPosition(pos);
        }
    });
    connect(edtCodProd, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { ValidaProdutoRelatorio(); }); });
    connect(btnPesquisa, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnPesquisaClick(); }); });
    connect(btnFuncionalidade, &QPushButton::clicked, this,
            [] { MensagemSistema(TextoFuncionalidade(), u"I"_s); });
    // Pairs with the removal in the destructor; both must use kClasse, the key that instance()
    // looks up.
    ui::registraInstanciaUnica(kClasse, this);
}

// Defined here rather than in the header because est_ is a unique_ptr to a type the header only
// declares, and deleting it needs the full definition from tdm_est.h.
TrptrelAcompCompras::~TrptrelAcompCompras()
{
    ui::retiraInstanciaUnica(kClasse, this);
}

QString TrptrelAcompCompras::Caption()
{
    return u":: Acompanhamento para Compras ::"_s;
}

TrptrelAcompCompras *TrptrelAcompCompras::instance()
{
    return ui::instanciaUnica<TrptrelAcompCompras>(kClasse);
}

QString TrptrelAcompCompras::TextoFuncionalidade()
{
    return u"Relatório de Acompanhamento para Compras\n\n"
           "Lista, por produto da filial escolhida, o estoque atual, o tempo sem estoque, o valor "
           "perdido pela falta da mercadoria, a quantidade pedida para compra e a data da última "
           "entrada no período. Filtre por fabricante, classe, setor, produto e situação; a "
           "ordem escolhe a coluna que ordena o relatório.\n\n"
           "Legenda:\n"
           "1 - Ociosidade       = Tempo(em dias) sem a mercadoria em estoque.\n"
           "2 - Representação(R$) = Diferença entre o valor pedido e o valor faturado no "
           "período.\n"
           "3 - Reposição        = Quantidade pedida para compra no período.\n"
           "4 - Data             = Data da última entrada dentro do intervalo.\n\n"
           "Obs.: o processamento pode demorar."_s;
}

void TrptrelAcompCompras::showEvent(QShowEvent *event)
{
    TfrmTempRel::showEvent(event);
    stbPainel1->setText(kUnit);
    // Spontaneous show events come from the window system, for example on restoring a minimized
    // window. Together with shown_ this loads the lists once, so filters already chosen are not
    // reset when the window is shown again.
    if (!event->spontaneous() && !shown_) {
        shown_ = true;
        ui::guarded([this] { FormShow(); });
    }
}

void TrptrelAcompCompras::FormShow()
{
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    const app::LookupScope scope = app::lookupScope(db_, db::currentCompany(), usuario.userCode);
    PreencheComboFiliais(db_, scope, false, cbbFilial);
    PreencheComboFabricantes(db_, scope, true, cbbFabricante);
    PreencheComboClasses(db_, scope, true, cbbClasse);
    PreencheComboSetoresEstoque(db_, scope, true, cbbSetor);
    // Selects the first entry, or -1 when the list came back empty; codigoDe then reads an empty
    // text and gives 0.
    for (QComboBox *c : {cbbFilial, cbbFabricante, cbbClasse, cbbSetor})
        c->setCurrentIndex(c->count() > 0 ? 0 : -1);
    rdgSituacao->button(0)->setChecked(true);
    // Both dates start at the workstation's current day, so an untouched period covers a single
    // day.
    const QDate hoje = QDate::currentDate();
    dtpIni->setDate(hoje);
    dtpFim->setDate(hoje);
}

// Resolves the typed display code to the internal product number, then reads the description with
// that number. An empty code is valid and means no product filter, so the old description is
// cleared. An unknown code gives a message, returns the focus to the edit and yields false.
bool TrptrelAcompCompras::ValidaProdutoRelatorio()
{
    const QString codigo = edtCodProd->text().trimmed();
    if (codigo.isEmpty()) {
        edtDescricao->clear();
        return true;
    }
    const int produto = ProdutoPorCodigoExibicao(db_, db::currentCompany(), codigo);
    if (produto <= 0) {
        MensagemSistema(u"Produto não cadastrado"_s, u"I"_s);
        edtCodProd->setFocus();
        return false;
    }
    const std::optional<QStringList> dados = LeProduto(db_, db::currentCompany(), produto);
    // The description is the first element of the list; a missing product or an empty list leaves
    // the edit blank.
    edtDescricao->setText(dados ? dados->value(0) : QString());
    return true;
}

void TrptrelAcompCompras::btnPesquisaClick()
{
    // Without a choice both edits keep their contents. Otherwise the chosen internal number is
    // turned into the display code: the trimmed COD_PROD_STRING, or COD_PROD as text when that is
    // blank or null, so product 42 with a blank string shows "42". The description is set directly
    // because setText does not trigger editingFinished.
    const std::optional<ProdutoEscolhido> p = EscolheProduto(db_, est_, this);
    if (!p)
        return;
    // The display code, as the code edit is validated.
    edtCodProd->setText(
        db_.scalar(u"SELECT COALESCE(NULLIF(TRIM(COD_PROD_STRING), ''), CAST(COD_PROD AS "
                   "VARCHAR(30))) FROM CE_PRODUTOS WHERE COD_EMP = ? AND COD_PROD = ?"_s,
                   {db::currentCompany(), p->codigo})
            .toString());
    edtDescricao->setText(p->descricao);
}

bool TrptrelAcompCompras::actImprimirExecute()
{
    // The template's own step runs first, and its refusal ends the print before anything is shown
    // or queried.
    if (!TfrmTempRel::actImprimirExecute())
        return false;
    stbPainel0->setText(u"Aguarde pesquisando ..."_s);
    // Equal dates pass, giving a one-day period. This exit must clear the waiting text itself,
    // since it returns before the common cleanup below.
    if (dtpFim->date() < dtpIni->date()) {
        MensagemSistema(u"Data inicial maior que a final!"_s, u"I"_s);
        dtpFim->setFocus();
        stbPainel0->clear();
        return false;
    }
    // Stays false unless Imprime finishes, so an exception absorbed by guarded is reported to the
    // caller as not printed.
    bool printed = false;
    ui::guarded([&] { printed = Imprime(); });
    stbPainel0->clear();
    return printed;
}

bool TrptrelAcompCompras::Imprime()
{
    // Indexed by the id of rdgSituacao, in the order of its options: "Ativo" is S, "Inativo" is N
    // and "Ambos" is T. checkedId gives -1 when nothing is checked, and qMax turns that into 0.
    static const char *const sits[] = {"S", "N", "T"};
    FiltroAcompCompras filtro;
    filtro.empresa = db::currentCompany();
    filtro.filial = codigoDe(cbbFilial);
    filtro.fabricante = codigoDe(cbbFabricante);
    filtro.classe = codigoDe(cbbClasse);
    filtro.setor = codigoDe(cbbSetor);
    // The filter carries the display code as typed, not the internal number, with "0" standing for
    // an empty edit.
    filtro.produto = edtCodProd->text().trimmed().isEmpty() ? u"0"_s : edtCodProd->text().trimmed();
    filtro.ordem = qMax(0, rdgOrdem->checkedId());
    filtro.situacao = QString::fromLatin1(sits[qMax(0, rdgSituacao->checkedId())]);
    filtro.inicio = dtpIni->date();
    filtro.fim = dtpFim->date();
    // The heading repeats the texts seen on screen, while the filter above holds the codes taken
    // from them.
    CabecalhoAcompCompras c;
    c.filial = cbbFilial->currentText();
    c.fabricante = cbbFabricante->currentText();
    c.classe = cbbClasse->currentText();
    c.setor = cbbSetor->currentText();
    c.periodo = dtpIni->text() + u" à "_s + dtpFim->text();
    c.ordem = rdgOrdem->checkedButton() ? rdgOrdem->checkedButton()->text() : QString();
    c.situacao = rdgSituacao->checkedButton() ? rdgSituacao->checkedButton()->text() : QString();
    c.emissao = QDateTime::currentDateTime();
    db::RowSet rows;
    // Only the query is covered here, to give its failure a specific message; errors while
    // building or previewing the report pass to guarded in actImprimirExecute.
    try {
        rows = ConsultaAcompCompras(db_, filtro);
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao processar pesquisa de relatório - Msg. Org: "_s +
                            QString::fromUtf8(e.what()),
                        u"E"_s);
        return false;
    }
    report::ShowPreview(ImprimeAcompCompras(rows, c), u"Acompanhamento para Compras"_s, this);
    return true;
}

} // namespace tarvo::purchasing
