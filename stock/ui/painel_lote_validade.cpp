#include "stock/ui/painel_lote_validade.h"

#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/ui/child_signals.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::stock {

namespace {

enum Coluna { SldInicial, Saidas, DtFabricacao, DtValidade };

QString textoData(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yy")) : QString();
}

// dd/mm/yy as the grid's mask types it (years 2000 to 2099), or dd/mm/yyyy.
std::optional<QDate> leData(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return QDate();
    QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid()) {
        d = QDate::fromString(t, QStringLiteral("dd/MM/yy"));
        if (d.isValid() && d.year() < 2000)
            d = d.addYears(100);
    }
    if (!d.isValid())
        return std::nullopt;
    return d;
}

QAction *acao(QWidget *dono, const char *nome, const QString &texto, const char *atalho)
{
    auto *a = new QAction(texto, dono);
    a->setObjectName(QString::fromLatin1(nome));
    a->setShortcut(QKeySequence(QString::fromLatin1(atalho)));
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    dono->addAction(a);
    return a;
}

} // namespace

TPainelLoteValidade::TPainelLoteValidade(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("pnlValidade"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(6, 6, 6, 6);
    lblTitulo = new QLabel(QStringLiteral("Controle de Validade"), this);
    lblTitulo->setObjectName(QStringLiteral("lblTituloValidade"));
    QFont negrito = lblTitulo->font();
    negrito.setBold(true);
    lblTitulo->setFont(negrito);
    v->addWidget(lblTitulo);

    dbgValidade = new QTableWidget(0, 4, this);
    dbgValidade->setObjectName(QStringLiteral("dbgValidade"));
    dbgValidade->setHorizontalHeaderLabels({QStringLiteral("Sld.Inicial"), QStringLiteral("Saídas"),
                                            QStringLiteral("Dt.Fabric."),
                                            QStringLiteral("Dt.Validade")});
    dbgValidade->verticalHeader()->hide();
    dbgValidade->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgValidade->setMinimumSize(420, 150);
    v->addWidget(dbgValidade);

    actNovoLote = acao(this, "actNovoLote", QStringLiteral("Adicionar"), "Ctrl+Alt+N");
    actExcluiLote = acao(this, "actExcluiLote", QStringLiteral("Remover"), "Ctrl+Alt+E");
    actSalvarLote = acao(this, "actSalvarLote", QStringLiteral("Salvar"), "Ctrl+Alt+S");
    actFecharLote = acao(this, "actFecharLote", QStringLiteral("Fechar"), "Ctrl+Alt+F");
    auto *botoes = new QHBoxLayout;
    for (QAction *a : {actNovoLote, actExcluiLote, actSalvarLote, actFecharLote}) {
        auto *b = new QToolButton(this);
        b->setObjectName(QStringLiteral("btn") + a->objectName().mid(3));
        b->setDefaultAction(a);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        botoes->addWidget(b);
    }
    botoes->addStretch();
    v->addLayout(botoes);

    connect(actNovoLote, &QAction::triggered, this, [this] { actNovoLoteExecute(); });
    connect(actExcluiLote, &QAction::triggered, this, [this] { actExcluiLoteExecute(); });
    connect(actSalvarLote, &QAction::triggered, this, [this] { actSalvarLoteExecute(); });
    connect(actFecharLote, &QAction::triggered, this, [this] { actFecharLoteExecute(); });
    connect(dbgValidade, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (mostrando_ || !item)
            return;
        const int linha = item->row();
        receipt::LoteMovimento l = grade_.value(linha);
        if (!leLinha(linha, l))
            return;
        linhaEditada_ = linha;
        // Leaving a column of a row taken from a negative balance settles its outputs.
        if (SaldoLoteNegativo < 0)
            receipt::AjustaLoteNegativo(l, SaldoLoteNegativo);
        grade_[linha] = l;
        mostraLinha(linha);
    });
    connect(dbgValidade, &QTableWidget::currentCellChanged, this,
            [this](int linha, int, int anterior, int) {
                if (mostrando_ || linha == anterior)
                    return;
                if (anterior >= 0 && linhaEditada_ == anterior && !postaLinhaEditada()) {
                    mostrando_ = true;
                    dbgValidade->setCurrentCell(anterior, 0);
                    mostrando_ = false;
                    return;
                }
                entrouNaLinha(linha);
            });
    hide();
}

TPainelLoteValidade::~TPainelLoteValidade()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

void TPainelLoteValidade::abre(const QList<receipt::LoteMovimento> &lotes)
{
    grade_ = lotes;
    linhaEditada_ = -1;
    mostrando_ = true;
    dbgValidade->setRowCount(int(grade_.size()));
    for (int i = 0; i < grade_.size(); ++i)
        mostraLinha(i);
    mostrando_ = false;
    adjustSize();
    raise();
    show();
    if (!grade_.isEmpty()) {
        dbgValidade->setCurrentCell(0, 0);
        entrouNaLinha(0);
    }
    dbgValidade->setFocus();
}

void TPainelLoteValidade::mostraLinha(int linha)
{
    const bool antes = mostrando_;
    mostrando_ = true;
    const receipt::LoteMovimento &l = grade_.at(linha);
    const auto celula = [&](int coluna, const QString &texto, bool editavel) {
        QTableWidgetItem *item = dbgValidade->item(linha, coluna);
        if (!item) {
            item = new QTableWidgetItem;
            dbgValidade->setItem(linha, coluna, item);
        }
        item->setText(texto);
        item->setFlags(editavel ? item->flags() | Qt::ItemIsEditable
                                : item->flags() & ~Qt::ItemIsEditable);
        if (coluna <= Saidas)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    };
    celula(SldInicial, l.sldInicial ? formatFloat(QStringLiteral("#,##0.000"), *l.sldInicial)
                                    : QString(),
           true);
    celula(Saidas, formatFloat(QStringLiteral("#,##0.000"), l.saidas), false);
    celula(DtFabricacao, textoData(l.dtFabricacao), true);
    celula(DtValidade, textoData(l.dtValidade), true);
    mostrando_ = antes;
}

bool TPainelLoteValidade::leLinha(int linha, receipt::LoteMovimento &l)
{
    const auto texto = [&](int coluna) {
        const QTableWidgetItem *item = dbgValidade->item(linha, coluna);
        return item ? item->text().trimmed() : QString();
    };
    const QString inicial = texto(SldInicial);
    if (inicial.isEmpty()) {
        l.sldInicial.reset();
    } else if (const std::optional<double> v = ValorDigitado(inicial)) {
        l.sldInicial = *v;
    } else {
        recusa(QStringLiteral("Saldo Inicial inválido: \"%1\".").arg(inicial));
        return false;
    }
    const std::optional<QDate> fabricacao = leData(texto(DtFabricacao));
    const std::optional<QDate> validade = leData(texto(DtValidade));
    if (!fabricacao || !validade) {
        recusa(QStringLiteral("Data inválida: \"%1\".")
                   .arg(!fabricacao ? texto(DtFabricacao) : texto(DtValidade)));
        return false;
    }
    l.dtFabricacao = *fabricacao;
    l.dtValidade = *validade;
    return true;
}

void TPainelLoteValidade::recusa(const QString &mensagem)
{
    MensagemSistema(mensagem, QStringLiteral("E"));
    dbgValidade->setFocus();
}

bool TPainelLoteValidade::postaLinhaEditada()
{
    if (linhaEditada_ < 0)
        return true;
    const receipt::LoteMovimento &l = grade_.at(linhaEditada_);
    // The grid's own date rule: manufacturing after today, validity before today or before the
    // manufacturing date.
    const QDate d = hoje();
    QString mensagem;
    if (l.dtFabricacao.isValid() && l.dtFabricacao > d)
        mensagem = QStringLiteral("Data de Fabricação maior que data atual! ");
    else if (l.dtValidade.isValid() && l.dtValidade < d)
        mensagem = QStringLiteral("Data de Validade menor que data atual! ");
    else if (l.dtFabricacao.isValid() && l.dtValidade.isValid() && l.dtFabricacao > l.dtValidade)
        mensagem = QStringLiteral("Data de Validade menor que Data de Fabricação! ");
    if (!mensagem.isEmpty()) {
        recusa(mensagem);
        return false;
    }
    linhaEditada_ = -1;
    return true;
}

void TPainelLoteValidade::entrouNaLinha(int linha)
{
    if (linha < 0 || linha >= grade_.size())
        return;
    const std::optional<double> inicial = grade_.at(linha).sldInicial;
    if (inicial && *inicial < 0 && SaldoLoteNegativo == 0)
        SaldoLoteNegativo = *inicial;
}

void TPainelLoteValidade::actNovoLoteExecute()
{
    if (!cabecalhoEditando || !cabecalhoEditando() || !itemEditando || !itemEditando() ||
        linhaEditada_ >= 0 || !novoLote)
        return;
    grade_ << novoLote(ContadorNovosLotes);
    ++ContadorNovosLotes;
    const int linha = int(grade_.size()) - 1;
    mostrando_ = true;
    dbgValidade->setRowCount(int(grade_.size()));
    mostraLinha(linha);
    dbgValidade->setCurrentCell(linha, SldInicial);
    mostrando_ = false;
    linhaEditada_ = linha;
    dbgValidade->setFocus();
}

void TPainelLoteValidade::actExcluiLoteExecute()
{
    if (!cabecalhoEditando || !cabecalhoEditando())
        return;
    const int linha = dbgValidade->currentRow();
    if (linha < 0 || linha >= grade_.size())
        return;
    if (!ConfirmacaoSistema(QStringLiteral("Tem certeza que deseja excluir o registro "
                                           "selecionado ?"),
                            QStringLiteral("N")))
        return;
    if (grade_.at(linha).saidas > 0) {
        MensagemSistema(QStringLiteral("Registro não pode ser removido pois já possui saídas para "
                                       "o lote selecionado!"),
                        QStringLiteral("I"));
        return;
    }
    grade_.removeAt(linha);
    if (linhaEditada_ == linha)
        linhaEditada_ = -1;
    else if (linhaEditada_ > linha)
        --linhaEditada_;
    mostrando_ = true;
    dbgValidade->removeRow(linha);
    mostrando_ = false;
    dbgValidade->setFocus();
}

void TPainelLoteValidade::actSalvarLoteExecute()
{
    const int linha = dbgValidade->currentRow();
    if (linha < 0 || linha >= grade_.size())
        return;
    receipt::LoteMovimento l = grade_.at(linha);
    if (!leLinha(linha, l))
        return;
    if (const std::optional<QString> r = receipt::RecusaLote(l, hoje())) {
        recusa(*r);
        return;
    }
    receipt::ConfirmaLote(l, SaldoLoteNegativo);
    grade_[linha] = l;
    linhaEditada_ = -1;
    mostraLinha(linha);
    SaldoLoteNegativo = 0;
    dbgValidade->setFocus();
}

void TPainelLoteValidade::actFecharLoteExecute()
{
    if (!postaLinhaEditada())
        return;
    if (!receipt::SomaFechaItem(grade_, quantidadeItem ? quantidadeItem() : 0)) {
        recusa(QStringLiteral("A soma das quantidades dos lotes inseridos divergem da "
                              "quantidade de produtos da nota em questão! "));
        return;
    }
    SaldoLoteNegativo = 0;
    hide();
    if (fechado)
        fechado(grade_);
}

} // namespace tarvo::stock
