/*
 * Counts a lot's products against scans: PesquisaLote loads the lot, Le turns a scanned code into
 * a row and a quantity, and grava saves it and reloads the grid. In continuous mode a product code
 * is saved at once; in manual mode Le leaves the row in linhaManual_ and GravaManual saves once
 * the quantity is entered. itens_ and the grid keep the same row order, so one row number serves
 * both, and carrega is where both are filled and sorted. F12 clears the selected product, and F11
 * releases it through a password panel that locks the other groups meanwhile.
 */
#include "barcode/ui/frm_codebar_conf_peso_prod_lote.h"

#include "barcode/expedicao/conferencia_carregamento.h"
#include "barcode/expedicao/conferencia_pedido.h"
#include "barcode/expedicao/leitura_carga.h"
#include "barcode/ui/frm_codebar_conf_car.h"
#include "barcode/ui/grade_codebar.h"
#include "framework/app/release_password_check.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/scanner_input_guard.h"
#include "sales/ui/frm_pesq_cad_lot_ped.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::barcode {

using namespace Qt::StringLiterals;

namespace {

using T = ColunaGrade::Tipo;

// Positions matter: carrega hides columns 3 and 4, paints column 8 and uses the clicked section
// number as an index here, so inserting or moving a column means changing those numbers.
const QList<ColunaGrade> &colunas()
{
    static const QList<ColunaGrade> c{
        {u"COD_PROD"_s, u"Código"_s, T::Inteiro},          {u"DESCRICAO_PRODUTO"_s, u"Produto"_s, T::Texto},
        {u"UNID"_s, u"Unid."_s, T::Texto},                 {u"PROCODBAR"_s, u"Cód.Barras"_s, T::Texto},
        {u"PROCODBARPE"_s, u"Cód.Barras P.E"_s, T::Texto}, {u"QTD_FORMATADA"_s, u"Qtd.Conv."_s, T::Texto},
        {u"QTD"_s, u"Qtd.Solic."_s, T::Quantidade},        {u"QTDCONF_FAT"_s, u"Qtd.Conf."_s, T::Quantidade},
        {u"SITUACAO"_s, u"Situação"_s, T::Texto}};
    return c;
}

QDoubleSpinBox *numero(QWidget *parent, bool somenteLeitura)
{
    auto *s = new QDoubleSpinBox(parent);
    s->setDecimals(3);
    s->setMaximum(999999.999);
    s->setButtonSymbols(QAbstractSpinBox::NoButtons);
    s->setReadOnly(somenteLeitura);
    s->setMaximumWidth(110);
    return s;
}

} // namespace

QString TfrmCodeBarConfPesoProdLote::Caption()
{
    return u":: Conferência - Produto X Lote ::"_s;
}

TfrmCodeBarConfPesoProdLote::TfrmCodeBarConfPesoProdLote(QWidget *parent)
    : QDialog(parent), db_(db::TRyApplicationContext::ADOConnection()),
      guardaSenha_(std::make_unique<app::ReleasePasswordCheck>())
{
    setObjectName(u"TfrmCodeBarConfPesoProdLote"_s);
    setWindowTitle(Caption());
    // The dialog deletes itself on closing, so it has to be created with new and not used after
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    auto *grpLote = new QGroupBox(u"Lote Digitação"_s, this);
    auto *gl = new QHBoxLayout(grpLote);
    gl->addWidget(new QLabel(u"Código"_s, grpLote));
    edtLote = new QLineEdit(grpLote);
    // Nine digits at most, so the number fits an int: 999999999 is below 2147483647. An empty box
    // also passes and is looked up as lot 0.
    edtLote->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d{0,9}"_s), edtLote));
    edtLote->setMaximumWidth(90);
    gl->addWidget(edtLote);
    btnPesqLote = new QPushButton(u"..."_s, grpLote);
    btnPesqLote->setMaximumWidth(30);
    gl->addWidget(btnPesqLote);
    gl->addWidget(new QLabel(u"Itinerário"_s, grpLote));
    edtItinerario = new QLineEdit(grpLote);
    edtItinerario->setReadOnly(true);
    gl->addWidget(edtItinerario, 1);
    gl->addWidget(new QLabel(u"Veículo"_s, grpLote));
    edtVeiculo = new QLineEdit(grpLote);
    edtVeiculo->setReadOnly(true);
    gl->addWidget(edtVeiculo, 1);
    layout->addWidget(grpLote);
    auto *grpProd = new QGroupBox(u"Produtos"_s, this);
    auto *gp = new QVBoxLayout(grpProd);
    grdProdutos = NovaGradeCodeBar(grpProd, u"grdProdutos"_s, colunas());
    grdProdutos->setMinimumHeight(150);
    gp->addWidget(grdProdutos);
    layout->addWidget(grpProd, 1);
    auto *ind = new QGroupBox(u"Indicadores"_s, this);
    auto *gi = new QGridLayout(ind);
    gi->addWidget(new QLabel(u"Código de Barras"_s, ind), 0, 0);
    edtLeitura = new QLineEdit(ind);
    edtLeitura->setObjectName(u"edtLeitura"_s);
    edtLeitura->setMinimumWidth(300);
    gi->addWidget(edtLeitura, 0, 1, 1, 2);
    gi->addWidget(new QLabel(u"Quantidade"_s, ind), 1, 0);
    edtQuantidade = numero(ind, false);
    gi->addWidget(edtQuantidade, 1, 1);
    lblQtdUnit = new QLabel(u"Quantidade Unit."_s, ind);
    gi->addWidget(lblQtdUnit, 1, 2);
    edtQtdUnit = numero(ind, true);
    gi->addWidget(edtQtdUnit, 1, 3);
    auto *forma = new QGroupBox(u"Forma de Conferência"_s, ind);
    auto *fl = new QVBoxLayout(forma);
    rbContinua = new QRadioButton(u"Conferência Contínua (F5)"_s, forma);
    rbManual = new QRadioButton(u"Conferência Manual (F6)"_s, forma);
    rbContinua->setChecked(true);
    fl->addWidget(rbContinua);
    fl->addWidget(rbManual);
    gi->addWidget(forma, 0, 4, 2, 1);
    auto *ultima = new QGroupBox(u"Última Conferência - Produto"_s, ind);
    auto *ul = new QHBoxLayout(ultima);
    lblUltimoProduto = new QLabel(ultima);
    lblUltimoProduto->setObjectName(u"lblUltimoProduto"_s);
    lblUltimoProduto->setMinimumWidth(260);
    ul->addWidget(lblUltimoProduto, 1);
    ul->addWidget(new QLabel(u"Código de Barras"_s, ultima));
    edtUltimoCodigo = new QLineEdit(ultima);
    edtUltimoCodigo->setReadOnly(true);
    edtUltimoCodigo->setMinimumWidth(290);
    ul->addWidget(edtUltimoCodigo);
    ul->addWidget(new QLabel(u"Quantidade"_s, ultima));
    edtUltimaQtd = numero(ultima, true);
    ul->addWidget(edtUltimaQtd);
    gi->addWidget(ultima, 2, 0, 1, 5);
    auto *dicas = new QHBoxLayout;
    dicas->addWidget(new QLabel(u"<F12> Limpa Peso"_s, ind));
    dicas->addWidget(new QLabel(u"<F11> Libera Item"_s, ind));
    lblSoLeitor = new QLabel(u"Digitação deve ser realizada apenas pelo leitor de código de barras"_s, ind);
    lblSoLeitor->setStyleSheet(u"color: red"_s);
    lblSoLeitor->hide();
    dicas->addWidget(lblSoLeitor, 1);
    gi->addLayout(dicas, 3, 0, 1, 5);
    layout->addWidget(ind);
    pnlSenha = new QGroupBox(u"Senha para liberação do item:"_s, this);
    auto *ps = new QHBoxLayout(pnlSenha);
    lblSenhaProduto = new QLabel(pnlSenha);
    ps->addWidget(lblSenhaProduto, 1);
    edtSenha = new QLineEdit(pnlSenha);
    edtSenha->setEchoMode(QLineEdit::Password);
    edtSenha->setMaxLength(30);
    ps->addWidget(edtSenha);
    btnAplicar = new QPushButton(u"Aplicar"_s, pnlSenha);
    btnCancelarSenha = new QPushButton(u"Cancelar"_s, pnlSenha);
    ps->addWidget(btnAplicar);
    ps->addWidget(btnCancelarSenha);
    pnlSenha->hide();
    layout->addWidget(pnlSenha);
    grupos_ = {grpLote, grpProd, ind};
    connect(edtLote, &QLineEdit::returnPressed, this, [this] { PesquisaLote(); });
    connect(btnPesqLote, &QPushButton::clicked, this, [this] {
        sales::TfrmPesqCadLotPed pesquisa(db_, this);
        pesquisa.exec();
        if (pesquisa.CodLote() > 0) {
            edtLote->setText(QString::number(pesquisa.CodLote()));
            PesquisaLote();
        }
    });
    connect(edtLeitura, &QLineEdit::returnPressed, this, [this] { Le(); });
    // Fires on Enter and again on loss of focus; linhaManual_ keeps that from saving twice.
    connect(edtQuantidade, &QDoubleSpinBox::editingFinished, this, [this] { GravaManual(); });
    connect(rbManual, &QRadioButton::toggled, this, [this](bool m) { ModoManual(m); });
    connect(btnAplicar, &QPushButton::clicked, this, [this] { Aplicar(); });
    connect(btnCancelarSenha, &QPushButton::clicked, this, [this] { CancelaSenha(); });
    grdProdutos->installEventFilter(this);
    connect(grdProdutos->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int coluna) {
        // The direction is worked out before colunaOrdem_ changes, since it compares with the
        // previous column. A new column starts ascending and further clicks on it alternate: three
        // clicks on column 6 give ascending, descending, ascending.
        descendente_ = coluna == colunaOrdem_ && !descendente_;
        colunaOrdem_ = coluna;
        carrega();
    });
    // Push buttons in a QDialog are autoDefault, so Enter in a field, which scanners often send
    // after a code, would click one. The loop has to run after the last button is created.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);
    QSqlQuery p = db_.exec(u"SELECT COLET_OBRIGA_USO_COLETOR, COLET_TEMPO_DIGITACAO FROM LG_CODEBAR_PARAM"
                           " WHERE COD_EMP = ? ORDER BY COD_DIV LIMIT 1"_s,
                           {db::currentCompany()});
    // Only the company's first row by COD_DIV counts. The reader guard is created only with an S
    // there, and an empty or non-positive time becomes 100.
    if (p.next() && p.value(0).toString().trimmed() == u"S"_s) {
        guarda_ = new ui::GuardaLeitorCodigoBarras(edtLeitura, p.value(1).toInt() > 0 ? p.value(1).toInt() : 100);
        lblSoLeitor->show();
    }
    // rbManual starts unchecked and so has emitted no toggled; this call hides the unit quantity
    // and asks for the focus in the reading field.
    ModoManual(false);
    resize(1000, 620);
}

TfrmCodeBarConfPesoProdLote::~TfrmCodeBarConfPesoProdLote()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

// Empty for a column the query did not return, so callers can compare and trim without checking.
QString TfrmCodeBarConfPesoProdLote::campo(int linha, const QString &nome) const
{
    return itens_.columnIndex(nome) < 0 ? QString() : itens_.value(linha, nome).toString();
}

// The old items go first: while itens_ is empty, Le, LimpaItem and LiberaItem return at once, so a
// lot that is not found leaves them nothing to act on.
void TfrmCodeBarConfPesoProdLote::PesquisaLote()
{
    itens_ = {};
    grdProdutos->setRowCount(0);
    const std::optional<LoteCarga> l =
        LeLoteCarga(db_, db::currentCompany(), edtLote->text().trimmed().toInt(), false, true);
    if (!l) {
        MensagemSistema(u"Lote não encontrado."_s, u"I"_s);
        edtLote->clear();
        return;
    }
    lote_ = l->codLote;
    edtItinerario->setText(l->itinerario);
    edtVeiculo->setText(l->veiculo);
    carrega();
    edtLeitura->setFocus();
}

void TfrmCodeBarConfPesoProdLote::carrega()
{
    // The position is kept, not the product: -1 becomes 0, and if row 4 was current and only 3
    // rows come back, row 2 is selected.
    const int antes = std::max(0, grdProdutos->currentRow());
    try {
        // A failed query throws before the assignment, so the previous items and grid stay in
        // place.
        itens_ = PRC_WS_CB_GetItensLoteMercCarreg(db_, db::currentCompany(), lote_, 1);
    } catch (const Error &e) {
        MensagemSistema(u"Erro ao pesquisar itens do Lote indicado. Msg Orig.: "_s + e.message(), u"E"_s);
        return;
    }
    // The rows of itens_ are sorted, not the grid's, because campo and the save take a grid row
    // number as an index into itens_. Sorting the widget alone would make them act on the wrong
    // product. Equal values keep the query's order.
    if (colunaOrdem_ >= 0) {
        const qsizetype c = itens_.columnIndex(colunas()[colunaOrdem_].campo);
        std::stable_sort(itens_.rows.begin(), itens_.rows.end(), [&](const QVariantList &x, const QVariantList &y) {
            const QPartialOrdering o = QVariant::compare(x[c], y[c]);
            return descendente_ ? o == QPartialOrdering::Greater : o == QPartialOrdering::Less;
        });
    }
    PreencheGradeCodeBar(grdProdutos, colunas(), itens_);
    grdProdutos->horizontalHeader()->setSortIndicatorShown(colunaOrdem_ >= 0);
    if (colunaOrdem_ >= 0)
        grdProdutos->horizontalHeader()->setSortIndicator(colunaOrdem_, descendente_ ? Qt::DescendingOrder
                                                                                     : Qt::AscendingOrder);
    // The bar codes are read, not shown.
    grdProdutos->setColumnHidden(3, true);
    grdProdutos->setColumnHidden(4, true);
    for (int r = 0; r < grdProdutos->rowCount(); ++r) {
        // Without the empty check, rows lacking a bar code would be highlighted before the first
        // reading.
        const bool lida = !ultimoCodigo_.isEmpty() &&
                          (campo(r, u"PROCODBAR"_s).trimmed() == ultimoCodigo_ ||
                           campo(r, u"PROCODBARPE"_s).trimmed() == ultimoCodigo_);
        for (int c = 0; c < grdProdutos->columnCount(); ++c)
            if (lida && grdProdutos->item(r, c))
                grdProdutos->item(r, c)->setBackground(QColor(166, 202, 240));
        // Painted after the blue, so a row just read and within tolerance still shows a green
        // status cell.
        if (ConferidoNaTolerancia(itens_.value(r, u"QTD"_s).toDouble(), itens_.value(r, u"QTDCONF_FAT"_s).toDouble(),
                                  itens_.value(r, u"PERC_TOLERANCIA_FC"_s).toDouble()))
            grdProdutos->item(r, 8)->setBackground(QColor(0, 192, 0));
    }
    if (grdProdutos->rowCount() > 0)
        grdProdutos->setCurrentCell(std::min(antes, grdProdutos->rowCount() - 1), 0);
}

// When two rows share a code the first one wins, which depends on the current sort. Blank bar
// codes never match.
int TfrmCodeBarConfPesoProdLote::linhaDoCodigo(const QString &codigo, bool pacote) const
{
    for (int r = 0; r < int(itens_.size()); ++r) {
        const QString barras = campo(r, pacote ? u"PROCODBARPE"_s : u"PROCODBAR"_s).trimmed();
        if (!barras.isEmpty() && barras == codigo)
            return r;
    }
    return -1;
}

void TfrmCodeBarConfPesoProdLote::mostraUltima(const QString &texto, const QString &codigo, double qtd, bool erro)
{
    lblUltimoProduto->setText(texto);
    lblUltimoProduto->setStyleSheet(erro ? u"color: red"_s : QString());
    edtUltimoCodigo->setText(codigo);
    edtUltimaQtd->setValue(qtd);
}

void TfrmCodeBarConfPesoProdLote::ModoManual(bool manual)
{
    lblQtdUnit->setVisible(manual);
    edtQtdUnit->setVisible(manual);
    edtLeitura->setFocus();
}

void TfrmCodeBarConfPesoProdLote::Le()
{
    const QString leitura = edtLeitura->text().trimmed();
    if (leitura.isEmpty() || itens_.isEmpty())
        return;
    ultimoCodigo_ = leitura;
    const bool manual = rbManual->isChecked();
    if (leitura.size() == 38) {
        // Listed in row order, so that indexOf below gives the grid row of the label's product. A
        // product not in the list would give -1, which grava ignores.
        QList<int> produtos;
        for (int r = 0; r < int(itens_.size()); ++r)
            produtos << campo(r, u"COD_PROD"_s).toInt();
        const LeituraEtiquetaLote e =
            LeEtiquetaProdutoLote(db_, db::currentCompany(), leitura, produtos, db::DataServidor(db_).date());
        // Matched by exact text. An unlisted product is shown in red as the last reading, without
        // a message box to close, just like an unknown bar code further down; other refusals do
        // stop for one.
        if (e.recusa == u"Produto não relacionado no lote."_s) {
            mostraUltima(e.recusa, leitura, 0, true);
            edtLeitura->clear();
            return;
        }
        if (!e.recusa.isEmpty()) {
            MensagemSistema(e.recusa, u"I"_s);
            edtLeitura->clear();
            return;
        }
        edtQuantidade->setValue(e.quantidade);
        if (!manual)
            grava(int(produtos.indexOf(e.codProd)), e.quantidade, leitura, false);
        return;
    }
    const int unidade = linhaDoCodigo(leitura, false);
    // The pack code is tried only when no unit code matches. With PE_QTD 12, a unit code counts 1
    // and a pack code 12.
    const int pacote = unidade < 0 ? linhaDoCodigo(leitura, true) : -1;
    if (unidade < 0 && pacote < 0) {
        mostraUltima(u"Produto não relacionado no lote."_s, leitura, 0, true);
        edtLeitura->clear();
        return;
    }
    const int linha = unidade >= 0 ? unidade : pacote;
    const double qtd = unidade >= 0 ? 1.0 : itens_.value(linha, u"PE_QTD"_s).toDouble();
    grdProdutos->setCurrentCell(linha, 0);
    if (manual) {
        // Nothing is saved yet: the row waits for GravaManual, which multiplies the typed number
        // by this unit quantity.
        linhaManual_ = linha;
        edtQtdUnit->setValue(qtd);
        edtQuantidade->setValue(0);
        edtQuantidade->setFocus();
        edtQuantidade->selectAll();
        return;
    }
    grava(linha, qtd, leitura, unidade < 0);
}

// Saves the row left by Le. Typing 3 with a unit quantity of 12 saves 36, under the row's
// PROCODBAR and not as a pack, since the packs are already multiplied out.
void TfrmCodeBarConfPesoProdLote::GravaManual()
{
    if (!rbManual->isChecked() || linhaManual_ < 0 || edtLeitura->text().trimmed().isEmpty())
        return;
    const int linha = linhaManual_;
    // Cleared before grava, because its message box or its change of focus makes the quantity box
    // emit editingFinished again, and a row still set could be saved twice.
    linhaManual_ = -1;
    grava(linha, edtQuantidade->value() * edtQtdUnit->value(), campo(linha, u"PROCODBAR"_s).trimmed(), false);
    edtQtdUnit->setValue(0);
}

void TfrmCodeBarConfPesoProdLote::grava(int linha, double quantidade, const QString &codigo, bool pacote)
{
    if (linha < 0)
        return;
    // The reading field is shown here, so this has to come before it is cleared below. A quantity
    // of 0 leaves the last reading as it was, yet still goes to the save, whose answer decides the
    // message.
    if (quantidade > 0)
        mostraUltima(campo(linha, u"DESCRICAO"_s), edtLeitura->text().trimmed(), quantidade, false);
    const QString r = GravaLeituraProdutoLote(db_, ConferenteAtual(), lote_, campo(linha, u"COD_PROD"_s), quantidade,
                                              codigo, pacote);
    // These two texts are refusals and must match the rules word for word; any other text is
    // reported as an error.
    if (r == u"Não retornado quantidade na leitura."_s ||
        r == u"Quantidade lida superior a quantidade restante para conferência do item."_s) {
        MensagemSistema(r, u"I"_s);
    } else if (!r.isEmpty()) {
        MensagemSistema(u"Erro ao gravar dados da leitura de peso. Msg Orig.: "_s + r, u"E"_s);
    }
    // Runs after a refusal or error too, so the fields are ready for the next scan whatever the
    // outcome.
    carrega();
    edtLeitura->clear();
    edtQuantidade->setValue(0);
    edtLeitura->setFocus();
}

void TfrmCodeBarConfPesoProdLote::LimpaItem()
{
    const int linha = grdProdutos->currentRow();
    if (itens_.isEmpty() || linha < 0)
        return;
    if (!ConfirmacaoSistema(u"Deseja limpar o item %1 ?"_s.arg(campo(linha, u"DESCRICAO"_s).trimmed()), u"N"_s))
        return;
    const QString r = LimpaProdutoLote(db_, ConferenteAtual(), lote_, campo(linha, u"COD_PROD"_s));
    if (!r.isEmpty())
        MensagemSistema(u"Erro ao realizar limpeza da conferência do item. Msg Orig.: "_s + r, u"E"_s);
    carrega();
}

void TfrmCodeBarConfPesoProdLote::habilita(bool sim)
{
    for (QWidget *w : grupos_)
        w->setEnabled(sim);
}

// Opens the password panel if the selected row has a conferred quantity of 0 and the company has a
// password registered. Only the number of parameter rows with a password is read here, not the
// password itself.
void TfrmCodeBarConfPesoProdLote::LiberaItem()
{
    const int linha = grdProdutos->currentRow();
    if (itens_.isEmpty() || linha < 0)
        return;
    if (itens_.value(linha, u"QTDCONF_FAT"_s).toDouble() != 0) {
        MensagemSistema(u"Item deve estar sem conferência para liberação via senha."_s, u"I"_s);
        return;
    }
    const int com = db_.scalar(u"SELECT COUNT(*) FROM LG_CODEBAR_PARAM WHERE COD_EMP = ?"
                               " AND SENHA_LIB_ITEM_CONF_LOTE IS NOT NULL AND SENHA_LIB_ITEM_CONF_LOTE <> ''"_s,
                               {db::currentCompany()})
                        .toInt();
    if (com == 0) {
        MensagemSistema(u"Senha para liberação não cadastrada."_s, u"I"_s);
        return;
    }
    // Locking the grid also holds the user's selected row, which Aplicar reads again when the
    // password is applied.
    habilita(false);
    lblSenhaProduto->setText(campo(linha, u"DESCRICAO"_s));
    edtSenha->clear();
    pnlSenha->show();
    edtSenha->setFocus();
}

void TfrmCodeBarConfPesoProdLote::Aplicar()
{
    const int linha = grdProdutos->currentRow();
    const QString senha = edtSenha->text().trimmed();
    // The typed password leaves the box at once: never kept, shown or logged.
    edtSenha->clear();
    const QString r = LiberaProdutoLote(db_, *guardaSenha_, ConferenteAtual(), lote_, campo(linha, u"COD_PROD"_s), senha);
    // Both answers leave the panel open for another try. Any other error closes it as a success
    // does, after its message.
    if (r == u"Senha incorreta."_s || r == u"Aguarde para tentar a senha novamente."_s) {
        MensagemSistema(r, u"E"_s);
        edtSenha->setFocus();
        return;
    }
    if (!r.isEmpty())
        MensagemSistema(u"Erro ao gravar dados da leitura de peso. Msg Orig.: "_s + r, u"E"_s);
    CancelaSenha();
    carrega();
}

void TfrmCodeBarConfPesoProdLote::CancelaSenha()
{
    edtSenha->clear();
    pnlSenha->hide();
    habilita(true);
}

// Enter is swallowed because QDialog would answer it by clicking its default button, if it has
// one, and the fields act on it through their own signals. F5 and F6 only check a radio button;
// the toggled signal of rbManual then runs ModoManual.
void TfrmCodeBarConfPesoProdLote::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return;
    case Qt::Key_F5:
        rbContinua->setChecked(true);
        return;
    case Qt::Key_F6:
        rbManual->setChecked(true);
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

// F11 and F12 act only while the grid has the focus, on its current row. Enter goes back to the
// reading field, so scanning can resume; returning true keeps these keys from going any further.
bool TfrmCodeBarConfPesoProdLote::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grdProdutos && event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(event)->key();
        if (k == Qt::Key_F12) {
            LimpaItem();
            return true;
        }
        if (k == Qt::Key_F11) {
            LiberaItem();
            return true;
        }
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            edtLeitura->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace tarvo::barcode
