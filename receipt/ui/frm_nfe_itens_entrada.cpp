#include "receipt/ui/frm_nfe_itens_entrada.h"

#include "framework/ui/frm_ajuda.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::receipt {

namespace {

using A = AjusteItemEntrada;

struct Grade {
    QGridLayout *layout;
    int n = 0;
    int colunas;
    void poe(const QString &rotulo, QWidget *w)
    {
        auto *l = new QLabel(rotulo, w->parentWidget());
        layout->addWidget(l, n / colunas, (n % colunas) * 2);
        layout->addWidget(w, n / colunas, (n % colunas) * 2 + 1);
        ++n;
    }
};

} // namespace

TfrmNFeItensEntrada::TfrmNFeItensEntrada(NFeEntrada &recebimento, int indice, QWidget *parent)
    : QDialog(parent), ajuste_(recebimento, indice)
{
    setObjectName(QStringLiteral("TfrmNFeItensEntrada"));
    setWindowTitle(QStringLiteral(":: Ajusta Itens NFe Entrada ::"));
    setModal(true);
    auto *raiz = new QVBoxLayout(this);
    auto *barra = new QToolBar(this);
    actAjuda = barra->addAction(QStringLiteral("Ajuda"));
    actAjuda->setObjectName(QStringLiteral("actAjuda"));
    actAjuda->setShortcut(QKeySequence(Qt::Key_F1));
    actSalvar = barra->addAction(QStringLiteral("Salvar"));
    actSalvar->setObjectName(QStringLiteral("actSalvar"));
    actSalvar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    actFechar = new QAction(QStringLiteral("Fechar"), this);
    actFechar->setObjectName(QStringLiteral("actFechar"));
    actFechar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    addAction(actFechar);
    raiz->addWidget(barra);

    auto *nfe = new QGroupBox(QStringLiteral("Produto (NFE)"), this);
    Grade g1{new QGridLayout(nfe), 0, 5};
    g1.poe(QStringLiteral("Frete"), campo(nfe, "edtVrFrete", &A::edtVrFrete, nullptr, false));
    g1.poe(QStringLiteral("Seguro"), campo(nfe, "edtVrSeguro", &A::edtVrSeguro, nullptr, false));
    g1.poe(QStringLiteral("Outras Desp."),
           campo(nfe, "edtVrOutrasDesp", &A::edtVrOutrasDesp, nullptr, false));
    g1.poe(QStringLiteral("Desconto"),
           campo(nfe, "edtVrDesconto", &A::edtVrDesconto, nullptr, false));
    g1.poe(QStringLiteral("Vlr. Total"), campo(nfe, "edtVlrTotal", &A::edtVlrTotal, nullptr, false));
    raiz->addWidget(nfe);

    auto *cad = new QGroupBox(QStringLiteral("Produto (Cadastro)"), this);
    Grade g2{new QGridLayout(cad), 0, 4};
    g2.poe(QStringLiteral("Produto"), campo(cad, "edtCodProd", &A::edtCodProd, &A::SaiCodProd));
    g2.poe(QStringLiteral("Descrição"), campo(cad, "edtDescricao", &A::edtDescricao, nullptr, false));
    g2.poe(QStringLiteral("Unid."), campo(cad, "dblckUnd", &A::dblckUnd));
    g2.poe(QStringLiteral("Qtd."), campo(cad, "edtQtdProdCad", &A::edtQtdProdCad, &A::SaiQtdProdCad));
    g2.poe(QStringLiteral("Vlr. Unit."),
           campo(cad, "edtVlrProdCad", &A::edtVlrProdCad, &A::SaiVlrProdCad));
    g2.poe(QStringLiteral("Vlr. Total"),
           campo(cad, "edtVlrTotalProdCad", &A::edtVlrTotalProdCad, &A::SaiVlrTotalProdCad));
    g2.poe(QStringLiteral("Vlr. Desc.(Total)"),
           campo(cad, "edtVlrDescCad", &A::edtVlrDescCad, &A::SaiVlrProdCad, false));
    g2.poe(QStringLiteral("CFOP"), campo(cad, "dblckCFOCodFiscalItens", &A::cfopItem));
    raiz->addWidget(cad);

    auto *imp = new QGroupBox(QStringLiteral("Impostos"), this);
    Grade g3{new QGridLayout(imp), 0, 4};
    g3.layout->setHorizontalSpacing(4);
    g3.poe(QStringLiteral("Aliq. ICMS"), campo(imp, "edtAliqICMS", &A::edtAliqICMS, &A::SaiAliqICMS));
    g3.poe(QStringLiteral("Red BC ICMS"), campo(imp, "edtRedBCICMS", &A::edtRedBCICMS));
    g3.poe(QStringLiteral("BC ICMS"), campo(imp, "edtVrBCIcms", &A::edtVrBCIcms));
    g3.poe(QStringLiteral("Vr ICMS"), campo(imp, "edtVrIcms", &A::edtVrIcms));
    g3.poe(QStringLiteral("CST ICMS"), campo(imp, "dblckCST", &A::dblckCST));
    g3.poe(QStringLiteral("CST ICMS"), campo(imp, "dblckCSTEnfDecla", &A::dblckCSTEnfDecla));
    QLineEdit *aliqIpi = campo(imp, "edtAliqIPI", &A::edtAliqIPI, &A::SaiAliqIPI);
    g3.poe(QString(), aliqIpi);
    lblAliqPautaIPI = qobject_cast<QLabel *>(g3.layout->itemAt(g3.layout->count() - 2)->widget());
    lblAliqPautaIPI->setObjectName(QStringLiteral("lblAliqPautaIPI"));
    g3.poe(QString(), campo(imp, "edtBCIPI", &A::edtBCIPI, &A::SaiBCIPI, false));
    lblBCQtdIPI = qobject_cast<QLabel *>(g3.layout->itemAt(g3.layout->count() - 2)->widget());
    lblBCQtdIPI->setObjectName(QStringLiteral("lblBCQtdIPI"));
    g3.poe(QStringLiteral("Vlr. IPI"), campo(imp, "edtVlrIPI", &A::edtVlrIPI, nullptr, false));
    g3.poe(QStringLiteral("CST IPI"),
           lista(imp, "cbbCSTIPI", ListaCSTIPI(), &A::cbbCSTIPI, &A::ValidaCSTIPI));
    g3.poe(QStringLiteral("CST IPI"),
           lista(imp, "cbbCSTIPIEnfDecla", ListaCSTIPIDeclarante(), &A::cbbCSTIPIEnfDecla));
    g3.poe(QStringLiteral("Aliq. PIS"), campo(imp, "edtAliqPIS", &A::edtAliqPIS, &A::SaiAliqPIS));
    g3.poe(QStringLiteral("BC PIS"), campo(imp, "edtBCPIS", &A::edtBCPIS, nullptr, false));
    g3.poe(QStringLiteral("Vlr. PIS"), campo(imp, "edtVlrPIS", &A::edtVlrPIS, nullptr, false));
    g3.poe(QStringLiteral("CST PIS"),
           lista(imp, "cbbCSTPIS", ListaCSTPisCofins(), &A::cbbCSTPIS, &A::ValidaCSTPIS));
    g3.poe(QStringLiteral("Aliq. COFINS"),
           campo(imp, "edtAliqCOFINS", &A::edtAliqCOFINS, &A::SaiAliqCOFINS));
    g3.poe(QStringLiteral("BC COFINS"), campo(imp, "edtBCCOFINS", &A::edtBCCOFINS, nullptr, false));
    g3.poe(QStringLiteral("Vlr. COFINS"),
           campo(imp, "edtVlrCOFINS", &A::edtVlrCOFINS, nullptr, false));
    g3.poe(QStringLiteral("CST COFINS"), lista(imp, "cbbCSTCOFINS", ListaCSTPisCofins(),
                                               &A::cbbCSTCOFINS, &A::ValidaCSTCOFINS));
    g3.poe(QStringLiteral("Orig. Merc"),
           lista(imp, "cbbOrigMerc", ListaOrigemMercadoria(), &A::cbbOrigMerc));
    
    raiz->addWidget(imp);

    grbAjusteFiscal = new QGroupBox(QStringLiteral("Ajustes Fiscais (C197)"), this);
    grbAjusteFiscal->setObjectName(QStringLiteral("grbAjusteFiscal"));
    Grade g4{new QGridLayout(grbAjusteFiscal), 0, 3};
    g4.poe(QStringLiteral("VL_BC_ICMS"),
           campo(grbAjusteFiscal, "edtVL_BC_ICMS", &A::edtVL_BC_ICMS, nullptr, false));
    g4.poe(QStringLiteral("ALIQ_ICMS"),
           campo(grbAjusteFiscal, "edtALIQ_ICMS", &A::edtALIQ_ICMS, nullptr, false));
    g4.poe(QStringLiteral("VL_ICMS"), campo(grbAjusteFiscal, "edtVL_ICMS", &A::edtVL_ICMS, nullptr, false));
    raiz->addWidget(grbAjusteFiscal);

    connect(actSalvar, &QAction::triggered, this, [this] { salva(); });
    connect(actFechar, &QAction::triggered, this, &QDialog::reject);
    connect(actAjuda, &QAction::triggered, this, [this] { TfrmTemplateAjuda::ShowHelp(this); });
    mostra();
}

QLineEdit *TfrmNFeItensEntrada::campo(QWidget *pai, const char *nome,
                                      QString AjusteItemEntrada::*texto,
                                      void (AjusteItemEntrada::*saida)(), bool editavel)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setReadOnly(!editavel);
    e->setMinimumWidth(70);
    if (saida)
        e->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,]*")), e));
    campos_.append({e, texto, saida});
    if (editavel)
        connect(e, &QLineEdit::editingFinished, this, [this, e, texto, saida] {
            ajuste_.*texto = e->text();
            if (saida)
                (ajuste_.*saida)();
            mostra();
        });
    return e;
}

QComboBox *TfrmNFeItensEntrada::lista(QWidget *pai, const char *nome, const QStringList &entradas,
                                      QString AjusteItemEntrada::*texto,
                                      bool (AjusteItemEntrada::*valida)())
{
    auto *c = new QComboBox(pai);
    c->setObjectName(QString::fromLatin1(nome));
    c->addItems(entradas);
    c->setMaximumWidth(150);
    listas_.append({c, texto, valida});
    connect(c, &QComboBox::activated, this, [this, c, texto, valida] {
        ajuste_.*texto = c->currentText();
        if (valida)
            (ajuste_.*valida)();
        mostra();
    });
    const QString n = QString::fromLatin1(nome);
    if (n == QLatin1String("cbbCSTIPI"))
        cbbCSTIPI = c;
    else if (n == QLatin1String("cbbCSTIPIEnfDecla"))
        cbbCSTIPIEnfDecla = c;
    else if (n == QLatin1String("cbbCSTPIS"))
        cbbCSTPIS = c;
    else if (n == QLatin1String("cbbCSTCOFINS"))
        cbbCSTCOFINS = c;
    else
        cbbOrigMerc = c;
    return c;
}

void TfrmNFeItensEntrada::mostra()
{
    for (const Campo &c : campos_)
        if (c.edit->text() != ajuste_.*c.texto)
            c.edit->setText(ajuste_.*c.texto);
    for (const Lista &l : listas_)
        l.combo->setCurrentIndex(std::max(0, l.combo->findText(ajuste_.*l.texto)));
    lblAliqPautaIPI->setText(ajuste_.ipiPorUnidade ? QStringLiteral("Pauta IPI")
                                                   : QStringLiteral("Aliq. IPI"));
    lblBCQtdIPI->setText(ajuste_.ipiPorUnidade ? QStringLiteral("Qtd.Trib.IPI")
                                               : QStringLiteral("BC IPI"));
    grbAjusteFiscal->setVisible(ajuste_.ajusteFiscalVisivel);
}

void TfrmNFeItensEntrada::salva()
{
    // Every edit's text first, as leaving the focused control would.
    for (const Campo &c : campos_)
        if (!c.edit->isReadOnly())
            ajuste_.*c.texto = c.edit->text();
    for (const Lista &l : listas_)
        ajuste_.*l.texto = l.combo->currentText();
    if (ajuste_.Salva()) {
        accept();
        return;
    }
    mostra();
    if (QWidget *foco = findChild<QWidget *>(ajuste_.focoSugerido))
        foco->setFocus();
}

} // namespace tarvo::receipt
