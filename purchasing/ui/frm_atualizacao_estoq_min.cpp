/*
 * Collects the choices of a stock recalculation in one ParametrosEstoqueMinMax and drives the run
 * from them. The constructor builds the widgets, fills the four combos for the current company and
 * user, and then applies the product selection. From there the radio buttons decide which single
 * filter is open, and parametros() turns the widgets' state into plain values.
 * actImprimirExecute() takes those values through validation, confirmation, the product search and
 * the run, and each stage can end it early. The widgets hold the state between calls, so combo
 * texts, button ids and the "all" item at index 0 must keep the form that parametros() reads.
 */
#include "purchasing/ui/frm_atualizacao_estoq_min.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "stock/product_helpers.h"
#include "stock/tdm_est.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStatusBar>
#include <QVBoxLayout>

namespace tarvo::purchasing {

using namespace Qt::StringLiterals;

namespace {

// Builds a boxed Sim/Não pair and adds it to the given layout. Sim has id 0 and Não id 1, and
// parametros() tests checkedId() == 0 for "yes", so swapping the ids would invert both options.
// The group is a child of the box and goes away with it.
QButtonGroup *simNao(QWidget *owner, const QString &name, const QString &title,
                     QBoxLayout *into)
{
    auto *box = new QGroupBox(title, owner);
    box->setObjectName(name);
    auto *lay = new QHBoxLayout(box);
    auto *group = new QButtonGroup(box);
    for (int i = 0; i < 2; ++i) {
        auto *b = new QRadioButton(i == 0 ? u"Sim"_s : u"Não"_s, box);
        group->addButton(b, i);
        lay->addWidget(b);
    }
    // The pair starts on Sim, so checkedId() already gives 0 when the user touches nothing.
    group->button(0)->setChecked(true);
    into->addWidget(box);
    return group;
}

// Makes a narrow edit for a number of days. It starts disabled to match its check box, which
// starts unchecked; the constructor connects the two.
QLineEdit *dias(QWidget *owner, const QString &name)
{
    auto *e = new QLineEdit(owner);
    e->setObjectName(name);
    // The pattern also accepts an empty text, so a blank edit gets past the validator and reaches
    // ValidaEstoqueMinMax as an empty string.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), e));
    e->setMaximumWidth(60);
    e->setEnabled(false);
    return e;
}

// The combo's first item is the "all" one: it is added when the filler did not.
void garanteTodos(QComboBox *combo, const QString &texto)
{
    // Must run after the filler, since it looks at the first item to see whether one starting with
    // "000" is there. An empty combo gets the item too, so index 0 exists in every case.
    if (combo->count() == 0 || !combo->itemText(0).startsWith(u"000"_s))
        combo->insertItem(0, texto);
    combo->setCurrentIndex(0);
}

// Reads the number before the first hyphen of the current item: "12-Bebidas" gives 12 and
// "000-TODAS" gives 0. A text without a leading number, or an empty combo, also gives 0, the same
// value as the "all" item.
int codigoDe(const QComboBox *combo)
{
    return combo->currentText().section(u'-', 0, 0).trimmed().toInt();
}

} // namespace

TfrmAtualizacaoEstoqMin::TfrmAtualizacaoEstoqMin(db::Database &db, QWidget *parent)
    : TfrmTempRel(parent), db_(db)
{
    setObjectName(u"frmAtualizacaoEstoqMin"_s);
    setWindowTitle(Caption());
    // The inherited period widgets are hidden because this screen has its own pair, dtpIni and
    // dtpFim, and parametros() reads only those.
    for (QWidget *w : {static_cast<QWidget *>(lblDtIni), static_cast<QWidget *>(lblDtFim),
                       static_cast<QWidget *>(mskDtIni), static_cast<QWidget *>(mskDtFim)})
        w->hide();
    ckbSYSPerObrigatorio->setChecked(false);
    actImprimir->setText(u"Processar"_s);
    auto *v = new QVBoxLayout(body());
    auto *g = new QGridLayout;
    g->addWidget(new QLabel(u"Filial"_s, body()), 0, 0);
    cbbFilial = new QComboBox(body());
    cbbFilial->setObjectName(u"cbbFilial"_s);
    g->addWidget(cbbFilial, 0, 1, 1, 2);
    rdgSelecao = new QButtonGroup(body());
    const QStringList tipos{u"Produto"_s, u"Classe"_s, u"Fabricante"_s, u"Setor de Estoque"_s};
    // Button ids run from 1 to 4 in the order of this list. HabilitaFiltroPorTipo() compares
    // against these numbers and parametros() casts them to SelecaoProdutos, so reordering the list
    // means changing both of them and checking the enumeration.
    for (int i = 0; i < tipos.size(); ++i) {
        auto *b = new QRadioButton(tipos.at(i), body());
        b->setObjectName(u"rdb"_s + QString(tipos.at(i)).remove(u' '));
        rdgSelecao->addButton(b, i + 1);
        g->addWidget(b, i + 1, 0);
    }
    rdgSelecao->button(1)->setChecked(true);
    edtCodProd = new QLineEdit(body());
    edtCodProd->setObjectName(u"edtCodProd"_s);
    edtProd = new QLineEdit(body());
    edtProd->setObjectName(u"edtProd"_s);
    edtProd->setReadOnly(true);
    btnPesqProd = new QPushButton(u"..."_s, body());
    btnPesqProd->setObjectName(u"btnPesqProd"_s);
    btnPesqProd->setToolTip(u"Pesquisar produto"_s);
    g->addWidget(edtCodProd, 1, 1);
    g->addWidget(edtProd, 1, 2);
    g->addWidget(btnPesqProd, 1, 3);
    cbbClasse = new QComboBox(body());
    cbbClasse->setObjectName(u"cbbClasse"_s);
    cbbFabricante = new QComboBox(body());
    cbbFabricante->setObjectName(u"cbbFabricante"_s);
    cbbSetor = new QComboBox(body());
    cbbSetor->setObjectName(u"cbbSetor"_s);
    g->addWidget(cbbClasse, 2, 1, 1, 2);
    g->addWidget(cbbFabricante, 3, 1, 1, 2);
    g->addWidget(cbbSetor, 4, 1, 1, 2);
    v->addLayout(g);

    auto *opcoes = new QHBoxLayout;
    rdgZeraEstoque = simNao(body(), u"rdgZeraEstoque"_s,
                            u"Zera estoque min/max para produtos sem movimento"_s, opcoes);
    rdgValorInteiro = simNao(body(), u"rdgValorInteiro"_s,
                             u"Tornar valor de estoque min/max como um valor inteiro"_s, opcoes);
    v->addLayout(opcoes);

    auto *proc = new QGroupBox(u"Parâmetros para Processamento"_s, body());
    auto *pg = new QGridLayout(proc);
    chkEstMin = new QCheckBox(u"Processa Estoque Mínimo"_s, proc);
    chkEstMin->setObjectName(u"chkEstMin"_s);
    chkEstMax = new QCheckBox(u"Processa Estoque Máximo"_s, proc);
    chkEstMax->setObjectName(u"chkEstMax"_s);
    edtDiasEstMin = dias(proc, u"edtDiasEstMin"_s);
    edtDiasEstMax = dias(proc, u"edtDiasEstMax"_s);
    pg->addWidget(chkEstMin, 0, 0);
    pg->addWidget(new QLabel(u"Dias para estoque"_s, proc), 0, 1);
    pg->addWidget(edtDiasEstMin, 0, 2);
    pg->addWidget(chkEstMax, 1, 0);
    pg->addWidget(new QLabel(u"Dias para estoque "_s, proc), 1, 1);
    pg->addWidget(edtDiasEstMax, 1, 2);
    v->addWidget(proc);

    auto *periodo = new QGroupBox(u"Período"_s, body());
    auto *ph = new QHBoxLayout(periodo);
    dtpIni = new QDateEdit(periodo);
    dtpIni->setObjectName(u"dtpIni"_s);
    dtpFim = new QDateEdit(periodo);
    dtpFim->setObjectName(u"dtpFim"_s);
    // Both dates start on the database server's day rather than the workstation's, so the initial
    // period is that single day.
    for (QDateEdit *d : {dtpIni, dtpFim}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(u"dd/MM/yyyy"_s);
        d->setDate(db_.serverDateTime().date());
    }
    ph->addWidget(new QLabel(u"Data Inicial"_s, periodo));
    ph->addWidget(dtpIni);
    ph->addWidget(new QLabel(u"Data Final"_s, periodo));
    ph->addWidget(dtpFim);
    ph->addStretch();
    v->addWidget(periodo);
    pgbProgresso = new QProgressBar(body());
    pgbProgresso->setObjectName(u"pgbProgresso"_s);
    pgbProgresso->setValue(0);
    v->addWidget(pgbProgresso);
    v->addStretch();

    // Unchecking a box only disables its edit. The typed days stay there and parametros() still
    // passes them on, next to the flag that tells whether that limit is processed.
    connect(chkEstMin, &QCheckBox::toggled, edtDiasEstMin, &QWidget::setEnabled);
    connect(chkEstMax, &QCheckBox::toggled, edtDiasEstMax, &QWidget::setEnabled);
    // idClicked comes from a user's click and not from setChecked(), so the button checked above
    // doesn't trigger it. That is why the constructor ends by calling HabilitaFiltroPorTipo(1)
    // itself.
    connect(rdgSelecao, &QButtonGroup::idClicked, this,
            [this](int id) { HabilitaFiltroPorTipo(id); });
    // The check runs on Enter or when the field loses focus, and its result is not used here.
    connect(edtCodProd, &QLineEdit::editingFinished, this, [this] { ValidaProdutoDigitado(); });
    connect(btnPesqProd, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnPesqProdClick(); }); });

    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    const app::LookupScope scope = app::lookupScope(db_, db::currentCompany(), usuario.userCode);
    // Each filler is followed by garanteTodos(), which leaves the combo on its first item. The
    // wording differs only in gender; the code 000 is what codigoDe() depends on.
    PreencheComboFiliais(db_, scope, true, cbbFilial);
    garanteTodos(cbbFilial, u"000-TODAS"_s);
    PreencheComboClasses(db_, scope, true, cbbClasse);
    garanteTodos(cbbClasse, u"000-TODAS"_s);
    PreencheComboFabricantes(db_, scope, true, cbbFabricante);
    garanteTodos(cbbFabricante, u"000-TODOS"_s);
    PreencheComboSetoresEstoque(db_, scope, true, cbbSetor);
    garanteTodos(cbbSetor, u"000-TODOS"_s);
    HabilitaFiltroPorTipo(1);
}

TfrmAtualizacaoEstoqMin::~TfrmAtualizacaoEstoqMin() = default;

QString TfrmAtualizacaoEstoqMin::Caption()
{
    return u":: Atualização de Estoques Mínimo/Máximo ::"_s;
}

// Opens the filter of the chosen type and resets the others. The branch combo is left alone, as it
// applies to every type.
void TfrmAtualizacaoEstoqMin::HabilitaFiltroPorTipo(int tipo)
{
    for (QComboBox *c : {cbbClasse, cbbFabricante, cbbSetor})
        c->setCurrentIndex(0);
    // The product code has to be cleared when the type changes: parametros() copies it whatever
    // the type is, and a leftover code would also skip the confirmation in actImprimirExecute().
    edtCodProd->clear();
    edtProd->clear();
    edtCodProd->setEnabled(tipo == 1);
    btnPesqProd->setEnabled(tipo == 1);
    cbbClasse->setEnabled(tipo == 2);
    cbbFabricante->setEnabled(tipo == 3);
    cbbSetor->setEnabled(tipo == 4);
}

// Resolves the typed code through the same ProdutosEstoqueMinMax() search the run uses, with only
// the product filled in. An empty code is valid and means that no single product is chosen.
bool TfrmAtualizacaoEstoqMin::ValidaProdutoDigitado()
{
    const QString codigo = edtCodProd->text().trimmed();
    if (codigo.isEmpty()) {
        edtCodProd->clear();
        edtProd->clear();
        return true;
    }
    ParametrosEstoqueMinMax p;
    p.produto = codigo;
    const QList<int> produtos = ProdutosEstoqueMinMax(db_, db::currentCompany(), p);
    if (produtos.isEmpty()) {
        MensagemSistema(u"Produto não cadastrado"_s, u"I"_s);
        edtProd->setFocus();
        return false;
    }
    // The description is that of the first product found, and stays empty when there is none to
    // show.
    edtProd->setText(
        app::DescricaoProduto(db_, db::currentCompany(), produtos.first()).value_or(QString()));
    return true;
}

void TfrmAtualizacaoEstoqMin::btnPesqProdClick()
{
    // A function set in escolheProduto replaces the dialog; otherwise EscolheProduto() opens it
    // with est_ as its module.
    const std::optional<ProdutoEscolhido> p =
        escolheProduto ? escolheProduto() : EscolheProduto(db_, est_, this);
    // Without a choice both edits keep what they had.
    if (!p)
        return;
    // The display code, the one the code edit is validated by.
    edtCodProd->setText(stock::RetornaCodigoProdutoExibicao(db_, db::currentCompany(), p->codigo));
    // Set here directly because setText() on the code edit doesn't emit editingFinished, so
    // ValidaProdutoDigitado() isn't called.
    edtProd->setText(p->descricao);
}

// Takes a snapshot of the screen without checking it; ValidaEstoqueMinMax() does the checking
// afterwards.
ParametrosEstoqueMinMax TfrmAtualizacaoEstoqMin::parametros() const
{
    ParametrosEstoqueMinMax p;
    p.filial = codigoDe(cbbFilial);
    p.selecao = SelecaoProdutos(rdgSelecao->checkedId());
    p.produto = edtCodProd->text().trimmed();
    // Only the combo of the selected type supplies the group code. For a product selection it is
    // 0, the same number an "all" item yields.
    p.codigoGrupo = p.selecao == SelecaoProdutos::Classe       ? codigoDe(cbbClasse)
                    : p.selecao == SelecaoProdutos::Fabricante ? codigoDe(cbbFabricante)
                    : p.selecao == SelecaoProdutos::Setor      ? codigoDe(cbbSetor)
                                                               : 0;
    p.processaMinimo = chkEstMin->isChecked();
    p.processaMaximo = chkEstMax->isChecked();
    p.diasMinimo = edtDiasEstMin->text();
    p.diasMaximo = edtDiasEstMax->text();
    p.inicio = dtpIni->date();
    p.fim = dtpFim->date();
    p.zeraSemMovimento = rdgZeraEstoque->checkedId() == 0;
    p.valorInteiro = rdgValorInteiro->checkedId() == 0;
    return p;
}

// Returns true only when the whole run ends without refusal, cancellation or error. The parameters
// are read once, so validation, confirmation, search and run all work on the same values.
bool TfrmAtualizacaoEstoqMin::actImprimirExecute()
{
    if (!TfrmTempRel::actImprimirExecute())
        return false;
    const ParametrosEstoqueMinMax p = parametros();
    if (const auto recusa = ValidaEstoqueMinMax(p)) {
        MensagemSistema(recusa->mensagem, u"I"_s);
        // Focus goes to the field the refusal names, and Nenhum leaves it where it is.
        switch (recusa->campo) {
        case CampoEstoqueMinMax::DataFinal:
            dtpFim->setFocus();
            break;
        case CampoEstoqueMinMax::DiasMinimo:
            edtDiasEstMin->setFocus();
            break;
        case CampoEstoqueMinMax::DiasMaximo:
            edtDiasEstMax->setFocus();
            break;
        case CampoEstoqueMinMax::Nenhum:
            break;
        }
        return false;
    }
    // The question is asked only when no product code is given, since the run may then reach many
    // products. Declining clears the status text and returns to the branch.
    if (p.produto.isEmpty() && !ConfirmacaoSistema(confirmacaoEstoqueMinMax(p), u"N"_s)) {
        stbPainel0->clear();
        cbbFilial->setFocus();
        return false;
    }
    QList<int> produtos;
    try {
        // The list is fetched before the run because its size sets the progress bar's maximum. An
        // exception here ends the action before any stock is processed.
        produtos = ProdutosEstoqueMinMax(db_, db::currentCompany(), p);
    } catch (const std::exception &e) {
        stbPainel0->setText(u"Erro ao realizar pesquisa..."_s);
        MensagemSistema(u"Erro realizar pesquisa de produtos! Msg.Original: "_s +
                            QString::fromUtf8(e.what()),
                        u"I"_s);
        return false;
    }
    stbPainel0->setText(u"Processando estoque(s)..."_s);
    pgbProgresso->setMaximum(int(produtos.size()));
    // Back to zero on each run, because the bar's value also serves as the count in the
    // cancellation text.
    pgbProgresso->setValue(0);
    // The callback moves the bar one step per call. If it was called 3 times for a list of 10
    // before a cancellation, the text reads "3 de 10".
    const jobs::JobOutcome fim =
        ExecutaEstoquesMinMax(db_, db::currentCompany(), p, produtos,
                              [this] { pgbProgresso->setValue(pgbProgresso->value() + 1); });
    // Cancellation and failure come back in the outcome, and each returns false with its own
    // status text.
    if (fim.cancelado()) {
        const QString texto = u"Processamento cancelado: %1 de %2 produto(s) processado(s)."_s
                                  .arg(pgbProgresso->value())
                                  .arg(produtos.size());
        stbPainel0->setText(texto);
        MensagemSistema(texto, u"I"_s);
        return false;
    }
    if (fim.falhou()) {
        stbPainel0->setText(u"Erro ao processar "_s + assuntoEstoqueMinMax(p) + u"..."_s);
        MensagemSistema(fim.mensagem, u"E"_s);
        return false;
    }
    stbPainel0->setText(u"Estoque(s) processado(s)..."_s);
    MensagemSistema(u"Estoque(s) processado(s) com sucesso!"_s, u"I"_s);
    return true;
}

} // namespace tarvo::purchasing
