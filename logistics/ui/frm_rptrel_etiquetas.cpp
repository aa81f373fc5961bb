/*
 * Prints product labels in several layouts, for all products or for items ticked in a list. The
 * radio buttons drive the screen: the filter decides what the list holds, the selection whether it
 * is used, and the print type with its size which extra fields show. Printing turns the ticked
 * codes into a product filter, and imprime then either hands over to a routine that does its own
 * output or builds a document here and sends it to the preview. The output functions live in
 * destinos, so the label routines need not know the window.
 */
#include "logistics/ui/frm_rptrel_etiquetas.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/messages.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/page_painter.h"
#include "framework/report/ui/report_preview.h"
#include "framework/report/ui/report_printer.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QVBoxLayout>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

// These texts are both the entries of the size list and the keys by which tipoMudou and imprime
// recognise the chosen size. Entry and comparison must go on using the same constant.
const QString kOitoPorTres = u"8cm x 3cm"_s;
const QString kQuatroColunas = u"3cm x 2,6cm (4 colunas)"_s;
const QString kPersonalizada = u"Personalizada"_s;
const QString kGondola = u"Gôndola (personalizada)"_s;

// The button goes into an explicit group, which makes the choices exclusive, and gets an object
// name by which it can be found.
QRadioButton *opcao(QWidget *pai, QLayout *layout, QButtonGroup *grupo, const QString &nome,
                    const QString &texto)
{
    auto *b = new QRadioButton(texto, pai);
    b->setObjectName(nome);
    layout->addWidget(b);
    grupo->addButton(b);
    return b;
}

} // namespace

TfrmrptrelEtiquetas::TfrmrptrelEtiquetas(QWidget *parent)
    : TfrmrptrelEtiquetas(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmrptrelEtiquetas::TfrmrptrelEtiquetas(db::Database &db, QWidget *parent)
    : TfrmTempRel(parent), db_(db)
{
    setObjectName(u"frmrptrelEtiquetas"_s);
    setWindowTitle(u"::Impressão de Etiquetas ::"_s);
    // The screen output captures this form as parent of the preview, so a copy of the function
    // must not be used after the form is gone.
    destinos.tela = [this](const report::Document &etiquetas, const QString &titulo) {
        report::ShowPreview(etiquetas, titulo, this);
    };
    destinos.impressora = [](const report::Document &etiquetas, const QString &impressora) {
        report::printDocument(etiquetas, impressora);
    };
    for (QWidget *w : {static_cast<QWidget *>(lblDtIni), static_cast<QWidget *>(lblDtFim),
                       static_cast<QWidget *>(mskDtIni), static_cast<QWidget *>(mskDtFim)})
        w->hide();
    montaTela();
    // The signals are already connected, so these first choices run the handlers too. The direct
    // calls below settle the screen whatever has fired before.
    rbGeral->setChecked(true);
    rbClasse->setChecked(true);
    rbDescricao->setChecked(true);
    filtroMudou();
    tipoMudou();
}

// Builds both columns and connects the signals only at the end, because the handlers reach widgets
// of either column and would otherwise meet pointers not yet set.
void TfrmrptrelEtiquetas::montaTela()
{
    auto *principal = new QHBoxLayout(body());
    auto *esquerda = new QVBoxLayout;
    auto *direita = new QVBoxLayout;
    principal->addLayout(esquerda, 3);
    principal->addLayout(direita, 2);

    auto *topo = new QFormLayout;
    cbxListaPreco = new QComboBox(body());
    cbxListaPreco->setObjectName(u"cbxListaPreco"_s);
    cbxListaPreco->setMinimumWidth(140);
    topo->addRow(u"Lista Preço"_s, cbxListaPreco);
    esquerda->addLayout(topo);

    auto *selecao = new QGroupBox(u"Seleção"_s, body());
    selecao->setObjectName(u"rgSelecao"_s);
    auto *linhaSelecao = new QHBoxLayout(selecao);
    auto *grupoSelecao = new QButtonGroup(this);
    rbGeral = opcao(selecao, linhaSelecao, grupoSelecao, u"rbGeral"_s, u"Geral"_s);
    rbSelecionaItem =
        opcao(selecao, linhaSelecao, grupoSelecao, u"rbSelecionaItem"_s, u"Seleciona Item"_s);
    linhaSelecao->addStretch();
    esquerda->addWidget(selecao);

    lblPesquisa = new QLabel(body());
    lblPesquisa->setObjectName(u"lblPesquisa"_s);
    edtPesquisa = new QLineEdit(body());
    edtPesquisa->setObjectName(u"edtPesquisa"_s);
    // Lets eventFilter see the keys typed here and refill the list.
    edtPesquisa->installEventFilter(this);
    clbItens = new QListWidget(body());
    clbItens->setObjectName(u"clbItens"_s);
    clbItens->setMinimumHeight(200);
    esquerda->addWidget(lblPesquisa);
    esquerda->addWidget(edtPesquisa);
    esquerda->addWidget(clbItens, 1);

    auto *filtros = new QGroupBox(u"Filtros"_s, body());
    filtros->setObjectName(u"rgFiltros"_s);
    auto *linhaFiltros = new QVBoxLayout(filtros);
    auto *grupoFiltros = new QButtonGroup(this);
    rbClasse = opcao(filtros, linhaFiltros, grupoFiltros, u"rbClasse"_s, u"Classe"_s);
    rbProduto = opcao(filtros, linhaFiltros, grupoFiltros, u"rbProduto"_s, u"Produto"_s);
    rbSetor = opcao(filtros, linhaFiltros, grupoFiltros, u"rbSetor"_s, u"Setor"_s);
    rbFabricante =
        opcao(filtros, linhaFiltros, grupoFiltros, u"rbFabricante"_s, u"Fabricante"_s);
    direita->addWidget(filtros);

    auto *tipo = new QGroupBox(u"Tipo de Impressão"_s, body());
    tipo->setObjectName(u"rgTipoImpressao"_s);
    auto *linhaTipo = new QVBoxLayout(tipo);
    auto *grupoTipo = new QButtonGroup(this);
    rbDescricao = opcao(tipo, linhaTipo, grupoTipo, u"rbDescricao"_s, u"Descrição"_s);
    rbCodBarras = opcao(tipo, linhaTipo, grupoTipo, u"rbCodBarras"_s, u"Cód. Barras"_s);
    rbArgox = opcao(tipo, linhaTipo, grupoTipo, u"rbArgox"_s, u"Argox"_s);
    lstTamanho = new QListWidget(tipo);
    lstTamanho->setObjectName(u"lstTamanho"_s);
    lstTamanho->addItems({kOitoPorTres, kQuatroColunas, kPersonalizada, kGondola});
    lstTamanho->setMaximumHeight(84);
    linhaTipo->addWidget(lstTamanho);
    direita->addWidget(tipo);

    auto *filial = new QFormLayout;
    cbxFilial = new QComboBox(body());
    cbxFilial->setObjectName(u"cbxFilial"_s);
    cbxFilial->setMinimumWidth(180);
    filial->addRow(u"Filial"_s, cbxFilial);
    direita->addLayout(filial);

    pnlQuantidade = new QWidget(body());
    pnlQuantidade->setObjectName(u"pnlQuantidade"_s);
    auto *quantidade = new QGridLayout(pnlQuantidade);
    quantidade->setContentsMargins(0, 0, 0, 0);
    edtQuantidade = new QLineEdit(u"1"_s, pnlQuantidade);
    edtQuantidade->setObjectName(u"edtQuantidade"_s);
    // Takes at most five digits, so 99999 is the largest number that can be typed. An empty field
    // is accepted as well and is left to QuantidadeEtiquetas.
    edtQuantidade->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"\\d{0,5}"_s), edtQuantidade));
    edtQuantidade->setMaximumWidth(80);
    ckbValidade = new QCheckBox(u"Val.:"_s, pnlQuantidade);
    ckbValidade->setObjectName(u"ckbValidade"_s);
    dtpValidade = new QDateEdit(QDate::currentDate(), pnlQuantidade);
    dtpValidade->setObjectName(u"dtpValidade"_s);
    dtpValidade->setDisplayFormat(u"MM/yyyy"_s);
    dtpValidade->setEnabled(false);
    quantidade->addWidget(new QLabel(u"Quantidade de etiquetas:"_s, pnlQuantidade), 0, 0);
    quantidade->addWidget(edtQuantidade, 0, 1);
    quantidade->addWidget(ckbValidade, 1, 0);
    quantidade->addWidget(dtpValidade, 1, 1);
    direita->addWidget(pnlQuantidade);
    direita->addStretch();

    // One connection is enough for the pair: the buttons exclude each other, so rbGeral toggles
    // whichever of the two is chosen.
    connect(rbGeral, &QRadioButton::toggled, this, [this] { selecaoMudou(); });
    // A change of filter toggles two buttons, the old one off and the new one on. Reacting only to
    // the checked one runs the handler once per change; the print types below work the same way.
    for (QRadioButton *b : {rbClasse, rbProduto, rbSetor, rbFabricante})
        connect(b, &QRadioButton::toggled, this, [this](bool marcado) {
            if (marcado)
                filtroMudou();
        });
    for (QRadioButton *b : {rbDescricao, rbCodBarras, rbArgox})
        connect(b, &QRadioButton::toggled, this, [this](bool marcado) {
            if (marcado)
                tipoMudou();
        });
    connect(lstTamanho, &QListWidget::currentRowChanged, this, [this] { tipoMudou(); });
    connect(ckbValidade, &QCheckBox::toggled, dtpValidade, &QWidget::setEnabled);
    // Shows the quantity as it will be understood. imprime converts the text again, since printing
    // may start before the field has lost focus.
    connect(edtQuantidade, &QLineEdit::editingFinished, this, [this] {
        edtQuantidade->setText(QString::number(QuantidadeEtiquetas(edtQuantidade->text())));
    });
}

void TfrmrptrelEtiquetas::showEvent(QShowEvent *event)
{
    TfrmTempRel::showEvent(event);
    // Spontaneous events come from the window system, for instance when a minimised window is
    // restored. They and any later show leave the lists and the choices made in them alone.
    if (!event->spontaneous() && !mostrada_) {
        mostrada_ = true;
        ui::guarded([this] { FormShow(); });
    }
}

// Loads what needs the database, which the constructor leaves out: the price lists and the
// branches within the user's scope.
void TfrmrptrelEtiquetas::FormShow()
{
    cbxListaPreco->clear();
    cbxListaPreco->addItems(ListasPrecoEtiquetas(db_));
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    PreencheComboFiliais(db_, app::lookupScope(db_, db::currentCompany(), user.userCode), false,
                         cbxFilial);
    if (cbxFilial->count() > 0)
        cbxFilial->setCurrentIndex(0);
}

bool TfrmrptrelEtiquetas::eventFilter(QObject *watched, QEvent *event)
{
    // On key release the field already contains the new character, so the search uses the full
    // text. Each refill builds the list anew with nothing ticked.
    if (watched == edtPesquisa && event->type() == QEvent::KeyRelease)
        ui::guarded([this] { PreencheLista(); });
    return TfrmTempRel::eventFilter(watched, event);
}

FiltroEtiquetas TfrmrptrelEtiquetas::filtroAtual() const
{
    if (rbProduto->isChecked())
        return FiltroEtiquetas::Produto;
    if (rbSetor->isChecked())
        return FiltroEtiquetas::Setor;
    if (rbFabricante->isChecked())
        return FiltroEtiquetas::Fabricante;
    // Classe is also the answer when no filter button is checked, and nomeFiltro falls back in the
    // same way, so caption and filter agree.
    return FiltroEtiquetas::Classe;
}

QString TfrmrptrelEtiquetas::nomeFiltro() const
{
    for (QRadioButton *b : {rbClasse, rbProduto, rbSetor, rbFabricante})
        if (b->isChecked())
            return b->text();
    return rbClasse->text();
}

// The list is emptied before the test, so with "Geral" chosen it stays empty and no query runs.
void TfrmrptrelEtiquetas::PreencheLista()
{
    clbItens->clear();
    if (!rbSelecionaItem->isChecked())
        return;
    for (const ItemSelecaoEtiqueta &i :
         ItensSelecaoEtiquetas(db_, filtroAtual(), edtPesquisa->text())) {
        // Giving the list as parent already adds the item to it. The check box appears only once a
        // check state has been set.
        auto *item = new QListWidgetItem(i.descricao, clbItens);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        // The item keeps its own code: two rows of one description stay two choices.
        item->setData(Qt::UserRole, i.codigo);
    }
}

// The search field is usable only while single items are being chosen. Going back to "Geral"
// throws the list away, ticks included.
void TfrmrptrelEtiquetas::selecaoMudou()
{
    const bool seleciona = rbSelecionaItem->isChecked();
    edtPesquisa->setEnabled(seleciona);
    if (seleciona)
        ui::guarded([this] { PreencheLista(); });
    else
        clbItens->clear();
}

// The codes in the list belong to the filter just left, so a new filter starts again from "Geral"
// with an empty search.
void TfrmrptrelEtiquetas::filtroMudou()
{
    clbItens->clear();
    rbGeral->setChecked(true);
    edtPesquisa->clear();
    // Done here as well as in selecaoMudou, because checking rbGeral sends no signal when it was
    // already checked.
    edtPesquisa->setEnabled(false);
    lblPesquisa->setText(nomeFiltro());
}

void TfrmrptrelEtiquetas::tipoMudou()
{
    const bool argox = rbArgox->isChecked();
    lstTamanho->setVisible(argox);
    cbxFilial->setEnabled(argox);
    const QListWidgetItem *tamanho = lstTamanho->currentItem();
    // Any type other than Argox gives an empty size, which matches none of the constants and so
    // hides the quantity panel. With Argox, "8cm x 3cm" hides it too, the two personalised sizes
    // show the quantity alone, and the four-column size shows quantity and validity.
    const QString t = argox && tamanho ? tamanho->text() : QString();
    const bool quantidade = t == kQuatroColunas || t == kPersonalizada || t == kGondola;
    pnlQuantidade->setVisible(quantidade);
    ckbValidade->setVisible(t == kQuatroColunas);
    dtpValidade->setVisible(t == kQuatroColunas);
}

// The code is the part before the first hyphen, so "003-Centro" gives 3; with no branch selected
// the result is 0.
int TfrmrptrelEtiquetas::filialAtual() const
{
    return cbxFilial->currentText().section(u'-', 0, 0).trimmed().toInt();
}

bool TfrmrptrelEtiquetas::actImprimirExecute()
{
    if (!TfrmTempRel::actImprimirExecute())
        return false;
    QList<int> codigos;
    const bool seleciona = rbSelecionaItem->isChecked();
    // Only ticked rows count, not the highlighted one. An empty choice is refused here, so an
    // empty code list reaches the filter only with "Geral", where seleciona is false.
    if (seleciona) {
        for (int i = 0; i < clbItens->count(); ++i)
            if (clbItens->item(i)->checkState() == Qt::Checked)
                codigos << clbItens->item(i)->data(Qt::UserRole).toInt();
        if (codigos.isEmpty()) {
            MensagemSistema(u"Selecione um ou mais itens para efetuar a pesquisa."_s, u"I"_s);
            clbItens->setFocus();
            return false;
        }
    }
    bool feito = false;
    const FiltroEtiquetaProduto filtro = FiltroSelecaoEtiquetas(seleciona, filtroAtual(), codigos);
    // feito stays false if imprime does not get as far as returning a result.
    ui::guarded([this, &filtro, &feito] { feito = imprime(filtro); });
    return feito;
}

// Returns true once the labels have been handed to an output and false when a message has told the
// user why not. The two personalised sizes leave early, because their routines take the filter and
// destinos and do the rest themselves.
bool TfrmrptrelEtiquetas::imprime(const FiltroEtiquetaProduto &filtro)
{
    const int quantidade = QuantidadeEtiquetas(edtQuantidade->text());
    const QString lista = cbxListaPreco->currentText().trimmed();
    const QListWidgetItem *item = lstTamanho->currentItem();
    // The size counts only for Argox: a row left selected in the hidden list has no effect on the
    // other types.
    const QString tamanho = rbArgox->isChecked() && item ? item->text() : QString();
    if (rbArgox->isChecked() && tamanho.isEmpty()) {
        MensagemSistema(u"Selecione o tamanho da etiqueta."_s, u"I"_s);
        lstTamanho->setFocus();
        return false;
    }
    if (tamanho == kPersonalizada) {
        ImprimeEtiquetaPersonalizada(db_, filtro, filialAtual(), destinos, quantidade);
        return true;
    }
    // Here the routine's own result decides, while the personalised label above returns nothing to
    // test and counts as done.
    if (tamanho == kGondola)
        return ImprimeEtiquetasGondola(db_, filtro, filialAtual(), lista, quantidade, destinos);

    const QList<ProdutoEtiqueta> produtos = ProdutosEtiquetas(db_, filtro, lista);
    if (produtos.isEmpty()) {
        MensagemSistema(u"Nenhum produto encontrado para impressão das etiquetas."_s, u"I"_s);
        return false;
    }
    // The setting is read in two ways: description labels need exactly "S", the 8cm x 3cm labels
    // accept anything but "N". A value that is neither therefore counts as no for the first and as
    // yes for the second.
    const QString habDigDescr = HabDigDescrProdutoEtiquetas(db_);
    report::Document etiquetas;
    // The last branch can only be the four-column size: the personalised ones have already
    // returned and an Argox print without a size was refused. A size added to the list needs its
    // own test before that branch, or it would be printed in four columns.
    if (rbDescricao->isChecked())
        etiquetas = EtiquetasDescricao(produtos, habDigDescr == u"S"_s);
    else if (rbCodBarras->isChecked())
        etiquetas = EtiquetasCodigoBarras(produtos, quantidade);
    else if (tamanho == kOitoPorTres)
        etiquetas = EtiquetasArgoxOitoPorTres(produtos, habDigDescr != u"N"_s);
    else
        etiquetas = EtiquetasArgoxQuatroColunas(
            produtos, quantidade, ValidadeEtiqueta(ckbValidade->isChecked(), dtpValidade->date()));
    // A bar code that cannot be drawn stops here, its data named in the message.
    report::checkBarcodes(etiquetas);
    // These layouts go to the preview only; destinos.impressora is not used on this path.
    destinos.tela(etiquetas, windowTitle());
    return true;
}

} // namespace tarvo::logistics
