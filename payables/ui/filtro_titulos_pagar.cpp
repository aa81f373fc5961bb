/*
 * Builds the filter panel of the payables reports and answers what was chosen in it. Each lookup
 * is a set of combo boxes over one list, kept on the same record by a synchronizer that stores the
 * record's key in each item. The constructor only creates the widgets; Preenche() must run with an
 * open data module to load the lists and apply the visible state. After that the getters read the
 * widgets directly, with 0 standing for no restriction.
 */
#include "payables/ui/filtro_titulos_pagar.h"

#include "framework/app/lookup_lists.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "payables/tdm_pagar.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tarvo::payables {

using namespace Qt::StringLiterals;

TCaixasPesquisa::TCaixasPesquisa(const QString &chave, QObject *parent)
    : QObject(parent), chave_(chave)
{
}

// The first box added becomes the code box: it alone can be typed in, and codigo() and escolhe()
// work on it. Add the boxes before carrega(), which fills only those already known.
void TCaixasPesquisa::adiciona(QComboBox *caixa, const QString &campo)
{
    const int indice = int(caixas_.size());
    caixa->setEditable(indice == 0);
    // Without this, typed text confirmed with Enter would become a new item and put this box's
    // rows out of step with the others.
    caixa->setInsertPolicy(QComboBox::NoInsert);
    caixas_.emplace_back(caixa, campo);
    // activated comes from a user's pick and not from setCurrentIndex(), so synchronizing the
    // boxes does not start another round.
    connect(caixa, &QComboBox::activated, this, [this, indice] { sincroniza(indice); });
    if (indice == 0)
        // Emptying the code box clears the filter.
        connect(caixa, &QComboBox::editTextChanged, this, [this](const QString &t) {
            // limpa() empties this text itself; the flag keeps that from calling it again.
            if (!sincronizando_ && t.trimmed().isEmpty())
                limpa();
        });
}

void TCaixasPesquisa::carrega(db::Dataset &lista)
{
    for (auto &[caixa, campo] : caixas_) {
        // Signals are blocked because clearing the editable box changes its text, which would
        // otherwise reach limpa() in the middle of the load.
        const QSignalBlocker b(caixa);
        caixa->clear();
    }
    for (lista.First(); !lista.Eof(); lista.Next()) {
        const QVariant chave = lista.FieldByName(chave_).Value();
        for (auto &[caixa, campo] : caixas_) {
            const QSignalBlocker b(caixa);
            // Each record adds one item to each box, even with a blank text, so a given index
            // means the same record in all of them.
            caixa->addItem(lista.FieldByName(campo).Value().toString().trimmed(), chave);
        }
    }
    // Qt makes the first item added to an empty box current; clearing here keeps a fresh list from
    // looking like a choice.
    limpa();
}

// Reads the text rather than the picked item, so a code typed by hand counts as well. Text that is
// not a whole number gives 0: "12" is 12, "12A" is 0.
int TCaixasPesquisa::codigo() const
{
    return caixas_.empty() ? 0 : caixas_.front().first->currentText().trimmed().toInt();
}

// The index follows the order of the adiciona() calls; at() throws when it is out of range.
QString TCaixasPesquisa::texto(int caixa) const
{
    return caixas_.at(std::size_t(caixa)).first->currentText().trimmed();
}

// Looks the key up in the first box and applies that row number to them all, which works because
// carrega() fills them in parallel. An unknown key clears the selection, and of repeated keys the
// first row wins.
void TCaixasPesquisa::escolhe(const QVariant &chave)
{
    const int linha = caixas_.empty() ? -1 : caixas_.front().first->findData(chave);
    if (linha < 0) {
        limpa();
        return;
    }
    sincronizando_ = true;
    for (auto &[caixa, campo] : caixas_) {
        const QSignalBlocker b(caixa);
        caixa->setCurrentIndex(linha);
    }
    sincronizando_ = false;
}

void TCaixasPesquisa::limpa()
{
    sincronizando_ = true;
    for (auto &[caixa, campo] : caixas_) {
        const QSignalBlocker b(caixa);
        caixa->setCurrentIndex(-1);
        // The editable box can hold text with no item behind it, so its text is emptied as well.
        if (caixa->isEditable())
            caixa->setEditText(QString());
    }
    sincronizando_ = false;
}

void TCaixasPesquisa::sincroniza(int origem)
{
    if (sincronizando_)
        return;
    escolhe(caixas_.at(std::size_t(origem)).first->currentData());
}

namespace {

QComboBox *caixa(QWidget *pai, const QString &nome, int largura)
{
    auto *c = new QComboBox(pai);
    c->setObjectName(nome);
    c->setMinimumWidth(largura);
    return c;
}

// Each item gives the address of a pointer member, which is filled with the new button. The list
// must not be empty, because its first button is checked at the end.
QGroupBox *grupoRadios(QWidget *pai, const QString &nome, const QString &titulo,
                       const std::vector<std::pair<QRadioButton **, QString>> &itens)
{
    auto *g = new QGroupBox(titulo, pai);
    g->setObjectName(nome);
    auto *l = new QHBoxLayout(g);
    for (const auto &[radio, texto] : itens) {
        *radio = new QRadioButton(texto, g);
        l->addWidget(*radio);
    }
    (*itens.front().first)->setChecked(true);
    return g;
}

QString textoCombo(const QComboBox *c)
{
    return c->currentText().trimmed();
}

} // namespace

TFiltroTitulosPagar::TFiltroTitulosPagar(QWidget *parent, bool comObservacao) : QWidget(parent)
{
    setObjectName(u"pnlFiltros"_s);
    auto *grade = new QGridLayout(this);
    grade->setContentsMargins(0, 0, 0, 0);
    cbbFil = caixa(this, u"cbbFil"_s, 320);
    grade->addWidget(new QLabel(u"Filial"_s, this), 0, 0);
    grade->addWidget(cbbFil, 0, 1, 1, 2);
    wwrdgOrigem = grupoRadios(this, u"wwrdgOrigem"_s, u"Origem"_s,
                              {{&rbGeral, u"Geral"_s},
                               {&rbFornecedor, u"Fornecedor"_s},
                               {&rbDespesa, u"Despesa"_s}});
    grade->addWidget(wwrdgOrigem, 1, 0, 1, 3);

    grbFornecedor = new QGroupBox(u"Fornecedor"_s, this);
    grbFornecedor->setObjectName(u"grbFornecedor"_s);
    auto *lf = new QHBoxLayout(grbFornecedor);
    dblckFornCod = caixa(grbFornecedor, u"dblckFornCod"_s, 90);
    dblckFornNome = caixa(grbFornecedor, u"dblckFornNome"_s, 320);
    dblckFornRazao = caixa(grbFornecedor, u"dblckFornRazao"_s, 320);
    lf->addWidget(dblckFornCod);
    lf->addWidget(dblckFornNome, 1);
    lf->addWidget(dblckFornRazao, 1);
    fornecedores = new TCaixasPesquisa(u"COD_FORN"_s, this);
    // The code box shows COD_FORN_STRING, while the items carry COD_FORN as their key.
    fornecedores->adiciona(dblckFornCod, u"COD_FORN_STRING"_s);
    fornecedores->adiciona(dblckFornNome, u"FANTASIA"_s);
    fornecedores->adiciona(dblckFornRazao, u"RAZAO_SOCIAL"_s);
    // The company-name box lies on top of the trade-name one.
    dblckFornNome->hide();
    grade->addWidget(grbFornecedor, 2, 0, 1, 3);

    grbDespesa = new QGroupBox(u"Despesa"_s, this);
    grbDespesa->setObjectName(u"grbDespesa"_s);
    auto *ld = new QHBoxLayout(grbDespesa);
    dblckDespesaCod = caixa(grbDespesa, u"dblckDespesaCod"_s, 90);
    dblckDespesaDesc = caixa(grbDespesa, u"dblckDespesaDesc"_s, 320);
    ld->addWidget(dblckDespesaCod);
    ld->addWidget(dblckDespesaDesc, 1);
    despesas = new TCaixasPesquisa(u"COD_CONTA"_s, this);
    despesas->adiciona(dblckDespesaCod, u"COD_CONTA"_s);
    despesas->adiciona(dblckDespesaDesc, u"DESCRICAO"_s);
    grade->addWidget(grbDespesa, 3, 0, 1, 3);

    auto *grbCusto = new QGroupBox(u"Centro de Custo"_s, this);
    grbCusto->setObjectName(u"grbCentroCusto"_s);
    auto *lc = new QHBoxLayout(grbCusto);
    dblckCentroCustoCod = caixa(grbCusto, u"dblckCentroCustoCod"_s, 90);
    dblckCentroCustoDesc = caixa(grbCusto, u"dblckCentroCustoDesc"_s, 320);
    lc->addWidget(dblckCentroCustoCod);
    lc->addWidget(dblckCentroCustoDesc, 1);
    centrosCusto = new TCaixasPesquisa(u"COD_CUSTOS"_s, this);
    centrosCusto->adiciona(dblckCentroCustoCod, u"COD_CUSTOS"_s);
    centrosCusto->adiciona(dblckCentroCustoDesc, u"DESCRICAO"_s);
    grade->addWidget(grbCusto, 4, 0, 1, 3);

    auto *grbConta = new QGroupBox(u"Conta de Resultado"_s, this);
    grbConta->setObjectName(u"grbContaResultado"_s);
    auto *lr = new QHBoxLayout(grbConta);
    dblckContaResultadoRed = caixa(grbConta, u"dblckContaResultadoRed"_s, 90);
    dblckContaResultado = caixa(grbConta, u"dblckContaResultado"_s, 140);
    dblckContaResultadoDesc = caixa(grbConta, u"dblckContaResultadoDesc"_s, 320);
    lr->addWidget(dblckContaResultadoRed);
    lr->addWidget(dblckContaResultado);
    lr->addWidget(dblckContaResultadoDesc, 1);
    contasResultado = new TCaixasPesquisa(u"COD_REDUZIDO"_s, this);
    // The reduced code goes first, so it is the one ContaResultado() returns; the account code and
    // the description only help to find it.
    contasResultado->adiciona(dblckContaResultadoRed, u"COD_REDUZIDO_STRING"_s);
    contasResultado->adiciona(dblckContaResultado, u"COD_CONTA"_s);
    contasResultado->adiciona(dblckContaResultadoDesc, u"DESCRICAO"_s);
    grade->addWidget(grbConta, 5, 0, 1, 3);

    cbDoc = caixa(this, u"cbDoc"_s, 120);
    cbDoc->addItems({u"Todos"_s, u"CH"_s, u"PD"_s, u"NF"_s});
    grade->addWidget(new QLabel(u"Tipo do Documento"_s, this), 6, 0);
    grade->addWidget(cbDoc, 6, 1, Qt::AlignLeft);
    wwrdgObs = grupoRadios(this, u"wwrdgObs"_s, u"Observação"_s,
                           {{&rbObsTitulo, u"Título"_s}, {&rbObsParcela, u"Parcela"_s}});
    grade->addWidget(wwrdgObs, 6, 2);
    // When hidden, the group keeps "Título" checked, so ObservacaoDaParcela() answers false.
    wwrdgObs->setVisible(comObservacao);
    grade->setColumnStretch(2, 1);

    // Connected after the first button was checked, so construction does not run the handler. One
    // change toggles two buttons, and the test lets only the newly checked one act.
    for (QRadioButton *r : {rbGeral, rbFornecedor, rbDespesa})
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                wwrdgOrigemClick();
        });
}

void TFiltroTitulosPagar::PreencheFiliais(Tdm_pagar &dm)
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    const app::LookupScope scope = app::lookupScope(dm.Connection(), db::currentCompany(), u.userCode);
    cbbFil->clear();
    for (const app::LookupItem &i : app::ComboFiliais(dm.Connection(), scope, true))
        cbbFil->addItem(i.text, i.code);
    // Selects the first branch, or nothing when the list is empty.
    cbbFil->setCurrentIndex(cbbFil->count() > 0 ? 0 : -1);
}

// Can be called again to reload: the lookups, the branch and the document type go back to their
// defaults, while the chosen origin stays.
void TFiltroTitulosPagar::Preenche(Tdm_pagar &dm, bool trocaNomeFornecedor)
{
    trocaNome_ = trocaNomeFornecedor;
    tipoExibicao_ = dm.TipoExibicao;
    PreencheFiliais(dm);
    // The lists must be opened before carrega() walks through them.
    dm.AbreListasFiltro();
    fornecedores->carrega(dm.adodtslckFornecedores);
    despesas->carrega(dm.adodtslckDespesas);
    centrosCusto->carrega(dm.adodtslckCentroCusto);
    contasResultado->carrega(dm.adodtslckContaResultado);
    cbDoc->setCurrentIndex(0);
    // No button was toggled here, so the visibility is applied by hand, after the two settings it
    // depends on are stored.
    wwrdgOrigemClick();
}

// Shows the group of the chosen origin; "Geral" hides both. The name boxes are switched only when
// the caller asked for it in Preenche(), with 0 for the trade name and 1 for the company name.
void TFiltroTitulosPagar::wwrdgOrigemClick()
{
    grbFornecedor->setVisible(rbFornecedor->isChecked());
    grbDespesa->setVisible(rbDespesa->isChecked());
    if (trocaNome_) {
        dblckFornNome->setVisible(tipoExibicao_ == 0);
        dblckFornRazao->setVisible(tipoExibicao_ == 1);
    }
}

int TFiltroTitulosPagar::CodigoFilial() const
{
    // Takes the number before the first hyphen, so "12 - Centro" gives 12; a text that does not
    // start that way gives 0.
    return cbbFil->currentText().section(u'-', 0, 0).trimmed().toInt();
}

int TFiltroTitulosPagar::Origem() const
{
    return rbFornecedor->isChecked() ? 1 : rbDespesa->isChecked() ? 2 : 0;
}

// Means something only together with Origem(), as the same number can be a supplier or an expense
// account. A code left in the hidden group is ignored.
int TFiltroTitulosPagar::CodigoFiltro() const
{
    switch (Origem()) {
    case 1:
        return fornecedores->codigo();
    case 2:
        return despesas->codigo();
    default:
        return 0;
    }
}

int TFiltroTitulosPagar::CentroCusto() const
{
    return centrosCusto->codigo();
}

int TFiltroTitulosPagar::ContaResultado() const
{
    return contasResultado->codigo();
}

int TFiltroTitulosPagar::TipoDocumento() const
{
    return qMax(cbDoc->currentIndex(), 0);
}

bool TFiltroTitulosPagar::ObservacaoDaParcela() const
{
    return rbObsParcela->isChecked();
}

// Gathers the choices as texts for a report heading. Cost centre and result account stay blank
// when their code is 0; code 12 with "OBRAS" gives "Centro de Custo: 12 - OBRAS".
CabecalhoFiltrosPagar TFiltroTitulosPagar::Cabecalho() const
{
    CabecalhoFiltrosPagar c;
    c.filial = cbbFil->currentText();
    c.origem = rbFornecedor->isChecked() ? rbFornecedor->text()
               : rbDespesa->isChecked()  ? rbDespesa->text()
                                         : rbGeral->text();
    c.tipoDocumento = cbDoc->currentText();
    if (CentroCusto() != 0)
        c.centroCusto = u"Centro de Custo: "_s + textoCombo(dblckCentroCustoCod) + u" - "_s +
                        textoCombo(dblckCentroCustoDesc);
    if (ContaResultado() != 0)
        c.contaResultado = textoCombo(dblckContaResultadoRed) + u" - "_s +
                           textoCombo(dblckContaResultado) + u" - "_s +
                           textoCombo(dblckContaResultadoDesc);
    return c;
}

// Picks one of the row's two notes, normally by ObservacaoDaParcela(); a null note becomes an
// empty text, with no fallback to the other.
QString ObservacaoDaLinha(const QVariant &titulo, const QVariant &parcela, bool daParcela)
{
    return (daParcela ? parcela : titulo).toString().trimmed();
}

} // namespace tarvo::payables
