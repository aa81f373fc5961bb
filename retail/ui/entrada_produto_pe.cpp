/*
 * Builds the product entry panel of the van conferences, together with the product search and the
 * grid colouring that go with it. The panel only shows and collects: finding and adding a product
 * is left to its owner, who works through the public fields and buttons, hands the product found
 * to mostra(), and calls focaEntrada() for the next item. One flag, porCodBarras_, carries from
 * the typing to that last step which field the operator used. The search is independent of the
 * panel and gives back just a product code.
 */
#include "retail/ui/entrada_produto_pe.h"

#include "framework/core/format_float.h"
#include "framework/core/locale_brasil.h"
#include "framework/db/dataset.h"
#include "framework/ui/form_registry.h"
#include "retail/conferencia_carregamento.h"
#include "stock/tdm_est.h"
#include "stock/ui/f_cons_prod.h"
#include "stock/ui/stock_windows.h"

#include <QEventLoop>
#include <QHBoxLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::retail {

using namespace Qt::StringLiterals;

namespace {

// A read-only field also gives up the focus, so Tab and mouse clicks pass it by and the operator
// does not get stuck in a field that only displays.
QLineEdit *campo(const QString &nome, bool leitura, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(nome);
    e->setReadOnly(leitura);
    if (leitura)
        e->setFocusPolicy(Qt::NoFocus);
    return e;
}

// Reads the code from the row the module's product table stands on; a closed table, an empty one
// and a NULL code all give 0, which callers take as no choice.
int produtoDoModulo(stock::Tdm_est &est)
{
    if (!est.tbProd.Active() || est.tbProd.IsEmpty())
        return 0;
    const db::Field &codigo = est.tbProd.FieldByName(u"COD_PROD"_s);
    return codigo.IsNull() ? 0 : int(codigo.AsLargeInt());
}

} // namespace

TEntradaProdutoPE::TEntradaProdutoPE(const QStringList &dicas, QWidget *parent) : QWidget(parent)
{
    setObjectName(u"pnlProduto"_s);
    auto *g = new QVBoxLayout(this);
    g->setContentsMargins(0, 0, 0, 0);
    edtCodBarras = campo(u"edtCodBarras"_s, false, this);
    edtCodProd = campo(u"edtCodProd"_s, false, this);
    edtCodProd->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), edtCodProd));
    btnPesqProd = new QPushButton(u"Pesquisar"_s, this);
    btnPesqProd->setObjectName(u"btnPesqProd"_s);
    edtDescricao = campo(u"edtDescricao"_s, true, this);
    edtUnidade = campo(u"edtUnidade"_s, true, this);
    edtQtd = campo(u"edtQtd"_s, false, this);
    // The pattern limits characters, not form: an empty text or "1,2,3" passes too, so whoever
    // reads the quantity still has to check the conversion.
    edtQtd->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"[0-9,]*"_s), edtQtd));
    edtFator = campo(u"edtFator"_s, true, this);
    edtPadraoEnc = campo(u"edtPadraoEnc"_s, true, this);
    btnAdicionar = new QPushButton(u"Adicionar"_s, this);
    btnAdicionar->setObjectName(u"btnAdicionar"_s);
    // In a dialog, Enter presses an auto-default button, which would start a search or an add
    // while the operator is still typing.
    for (QPushButton *b : {btnPesqProd, btnAdicionar})
        b->setAutoDefault(false);
    const auto rotulo = [this](const QString &t) { return new QLabel(t, this); };
    // Room for what each field holds: a 14-digit box code, a product code, "1.234,000".
    const auto largura = [](QLineEdit *e, int digitos) {
        e->setFixedWidth(e->fontMetrics().horizontalAdvance(QString(digitos, u'0')) + 16);
    };
    largura(edtCodBarras, 14);
    largura(edtCodProd, 7);
    largura(edtUnidade, 4);
    largura(edtQtd, 9);
    largura(edtFator, 8);
    largura(edtPadraoEnc, 8);
    auto *linha1 = new QHBoxLayout;
    linha1->addWidget(rotulo(u"Código de Barras"_s));
    linha1->addWidget(edtCodBarras);
    linha1->addWidget(rotulo(u"Código"_s));
    linha1->addWidget(edtCodProd);
    linha1->addWidget(btnPesqProd);
    linha1->addWidget(rotulo(u"Unidade"_s));
    linha1->addWidget(edtUnidade);
    linha1->addStretch();
    auto *linha2 = new QHBoxLayout;
    edtDescricao->setMinimumWidth(edtDescricao->fontMetrics().horizontalAdvance(u"M"_s) * 14);
    linha2->addWidget(rotulo(u"Descrição"_s));
    linha2->addWidget(edtDescricao, 1);
    linha2->addWidget(rotulo(u"Fator Conversão"_s));
    linha2->addWidget(edtFator);
    linha2->addWidget(rotulo(u"Padrão Encaixotamento"_s));
    linha2->addWidget(edtPadraoEnc);
    auto *linha3 = new QHBoxLayout;
    linha3->addWidget(rotulo(u"Quantidade"_s));
    linha3->addWidget(edtQtd);
    linha3->addWidget(btnAdicionar);
    linha3->addSpacing(12);
    if (!dicas.isEmpty())
        linha3->addWidget(rotulo(dicas.join(u"    "_s)));
    linha3->addStretch();
    for (QHBoxLayout *l : {linha1, linha2, linha3})
        g->addLayout(l);
    // textEdited comes from the user's typing and not from setText() or clear(), so filling or
    // emptying the fields in code leaves the flag alone.
    connect(edtCodBarras, &QLineEdit::textEdited, this, [this] { porCodBarras_ = true; });
    connect(edtCodProd, &QLineEdit::textEdited, this, [this] { porCodBarras_ = false; });
}

void TEntradaProdutoPE::mostra(const ProdutoLocalizado &p)
{
    edtCodProd->setText(QString::number(p.COD_PROD));
    edtDescricao->setText(p.DESCRICAO);
    edtUnidade->setText(p.UNID);
    edtFator->setText(formatFloat(u"#,##0.00"_s, p.FATOR));
    edtPadraoEnc->setText(formatFloat(u"#,##0.00"_s, p.PE_QTD));
    edtQtd->setText(localeBrasil().toString(p.quantidadeProposta(), 'f', 3));
    // A product located any other way leaves the bar-code text and the flag as they were; one
    // located by its code resets the flag, so focaEntrada() returns to the code field.
    if (p.por == BuscaProduto::Codigo) {
        edtCodBarras->setText(p.PROCODBAR);
        porCodBarras_ = false;
    }
}

void TEntradaProdutoPE::limpaProduto()
{
    for (QLineEdit *e : {edtCodBarras, edtDescricao, edtUnidade, edtQtd, edtFator, edtPadraoEnc})
        e->clear();
}

void TEntradaProdutoPE::limpa()
{
    limpaProduto();
    edtCodProd->clear();
}

void TEntradaProdutoPE::focaEntrada()
{
    (porCodBarras_ ? edtCodBarras : edtCodProd)->setFocus();
}

// With the program's stock module and its registered form, the choice is read from the shared
// module after the window closes. If either is missing, a temporary module on db serves the
// simpler lookup, whose own result tells a choice from a cancel.
int PesquisaProdutoProntaEntrega(db::Database &db, QWidget *pai)
{
    stock::Tdm_est *est = stock::programStockModule();
    QWidget *janela = est ? CriaFormPorNome(u"TF_tabProd"_s) : nullptr;
    if (!janela) {
        stock::Tdm_est local(db);
        return stock::TF_consProd::SelecionaProduto(local, pai) ? produtoDoModulo(local) : 0;
    }
    // The lookup is a window of its own: wait for it to close.
    QPointer<QWidget> pesquisa = janela;
    // setParent() makes the form a top-level window and also hides it, so it has to come before
    // show().
    pesquisa->setParent(nullptr);
    // Closing must delete the window, because the loop below ends on destroyed; a window that was
    // merely hidden would keep this call waiting.
    pesquisa->setAttribute(Qt::WA_DeleteOnClose);
    pesquisa->setWindowModality(Qt::ApplicationModal);
    if (const QScreen *tela = QGuiApplication::primaryScreen())
        pesquisa->move(tela->availableGeometry().center() - pesquisa->rect().center());
    QEventLoop espera;
    QObject::connect(pesquisa.data(), &QObject::destroyed, &espera, &QEventLoop::quit);
    pesquisa->show();
    espera.exec();
    // The window is already deleted here, but est is not owned by it, so the row can still be
    // read.
    return produtoDoModulo(*est);
}

void CorLinhaAtual(QTableWidget &grade)
{
    QPalette p = grade.palette();
    // Both groups are set so that the current row keeps its colour when the window is not the
    // active one.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(g, QPalette::Highlight, kCorLinhaAtual);
        p.setColor(g, QPalette::HighlightedText, Qt::black);
    }
    grade.setPalette(p);
}

} // namespace tarvo::retail
