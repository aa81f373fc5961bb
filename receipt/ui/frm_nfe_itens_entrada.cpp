/*
 * Shows one item of an incoming NF-e for adjustment, as a layer of widgets over an
 * AjusteItemEntrada that keeps the values as text and does the fiscal work. campo, lista and
 * consulta create the controls and tie each to a text member through a pointer to member. When the
 * clerk changes a control, its handler stores the text, runs the matching method of the adjustment
 * and calls mostra, which redraws all of them, as one change can alter others. salva gathers the
 * texts once more and closes only if the adjustment accepts them; otherwise the focus goes to the
 * control it suggests.
 */
#include "receipt/ui/frm_nfe_itens_entrada.h"

#include "framework/core/messages.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/db/dataset.h"
#include "stock/ui/f_cons_prod.h"
#include "stock/ui/stock_windows.h"
#include "stock/tdm_est.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QEventLoop>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::receipt {

namespace {

using A = AjusteItemEntrada;

// A group's controls in label/control pairs, row after row, kept close so the window fits a
// clerk's screen with every group shown.
struct Grade {
    Grade(QGridLayout *l, int, int c) : layout(l), colunas(c)
    {
        layout->setVerticalSpacing(2);
        layout->setContentsMargins(6, 4, 6, 4);
    }
    QGridLayout *layout;
    int n = 0;
    int colunas;
    // Places the next pair and returns its label, for callers that later rename or hide it. With 4
    // pairs to a row, the sixth (n = 5) goes to row 1, label in column 2 and control in column 3.
    // The control needs a parent already, because the label takes the same one.
    QLabel *poe(const QString &rotulo, QWidget *w)
    {
        auto *l = new QLabel(rotulo, w->parentWidget());
        layout->addWidget(l, n / colunas, (n % colunas) * 2);
        layout->addWidget(w, n / colunas, (n % colunas) * 2 + 1);
        ++n;
        return l;
    }
};

QList<std::pair<QString, QString>> paresDe(const QStringList &chaves)
{
    QList<std::pair<QString, QString>> pares;
    for (const QString &c : chaves)
        pares.append({c, c});
    return pares;
}

// The product chosen in the stock module's product dataset by a search window; 0 for none.
int produtoEscolhido(stock::Tdm_est *est)
{
    // Without an open dataset that has rows there is no current record to read the code from.
    if (!est || !est->tbProd.Active() || est->tbProd.IsEmpty())
        return 0;
    const db::Field &codigo = est->tbProd.FieldByName(QStringLiteral("COD_PROD"));
    return codigo.IsNull() ? 0 : int(codigo.AsLargeInt());
}

} // namespace

// The groups are built before mostra, which touches their controls without checking for null. The
// search callback is installed here because ajuste_ asks for a product but opens no windows
// itself.
TfrmNFeItensEntrada::TfrmNFeItensEntrada(NFeEntrada &recebimento, int indice, QWidget *parent)
    : QDialog(parent), recebimento_(recebimento), ajuste_(recebimento, indice)
{
    setObjectName(QStringLiteral("TfrmNFeItensEntrada"));
    setWindowTitle(QStringLiteral(":: Ajusta Itens NFe Entrada ::"));
    setModal(true);
    auto *raiz = new QVBoxLayout(this);
    raiz->setSpacing(2);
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
    // actFechar is not on the toolbar, and a QAction's shortcut works only when the action belongs
    // to a widget, so it is added to the dialog itself.
    addAction(actFechar);
    raiz->addWidget(barra);
    raiz->addWidget(montaProduto());
    raiz->addWidget(montaImpostos());
    raiz->addWidget(montaFCP());
    raiz->addWidget(montaGruposFiscais());

    ajuste_.pesquisaProduto = [this](bool tabelaPrecos) { return pesquisaProduto(tabelaPrecos); };
    connect(actSalvar, &QAction::triggered, this, [this] { salva(); });
    connect(actFechar, &QAction::triggered, this, &QDialog::reject);
    connect(actAjuda, &QAction::triggered, this, [this] { TfrmTemplateAjuda::ShowHelp(this); });
    mostra();
}

// The members of this class are destroyed before QWidget deletes the child controls. A field that
// still had the focus could then emit editingFinished, and its handler would write to an ajuste_
// that no longer exists.
TfrmNFeItensEntrada::~TfrmNFeItensEntrada()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

QWidget *TfrmNFeItensEntrada::montaProduto()
{
    auto *caixa = new QWidget(this);
    auto *l = new QVBoxLayout(caixa);
    l->setContentsMargins(0, 0, 0, 0);
    auto *nfe = new QGroupBox(QStringLiteral("Produto (NFE)"), caixa);
    Grade g1{new QGridLayout(nfe), 0, 5};
    g1.poe(QStringLiteral("Frete"), campo(nfe, "edtVrFrete", &A::edtVrFrete, nullptr, false));
    g1.poe(QStringLiteral("Seguro"), campo(nfe, "edtVrSeguro", &A::edtVrSeguro, nullptr, false));
    g1.poe(QStringLiteral("Outras Desp."),
           campo(nfe, "edtVrOutrasDesp", &A::edtVrOutrasDesp, nullptr, false));
    g1.poe(QStringLiteral("Desconto"),
           campo(nfe, "edtVrDesconto", &A::edtVrDesconto, nullptr, false));
    g1.poe(QStringLiteral("Vlr. Total"), campo(nfe, "edtVlrTotal", &A::edtVlrTotal, nullptr, false));
    l->addWidget(nfe);

    auto *cad = new QGroupBox(QStringLiteral("Produto (Cadastro)"), caixa);
    Grade g2{new QGridLayout(cad), 0, 4};
    // The code field and its search button share one cell of the grid, so they are wrapped in a
    // widget of their own.
    auto *codigo = new QWidget(cad);
    auto *lc = new QHBoxLayout(codigo);
    lc->setContentsMargins(0, 0, 0, 0);
    QLineEdit *edtCodProd = campo(codigo, "edtCodProd", &A::edtCodProd, &A::SaiCodProd);
    edtCodProd->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edtCodProd));
    lc->addWidget(edtCodProd);
    sbtPesqForn = new QToolButton(codigo);
    sbtPesqForn->setObjectName(QStringLiteral("sbtPesqForn"));
    sbtPesqForn->setText(QStringLiteral("..."));
    lc->addWidget(sbtPesqForn);
    // PesquisaProduto comes back through the callback to pesquisaProduto below, and the windows it
    // opens are waited for, so the adjustment has its result by the time the screen is redrawn.
    connect(sbtPesqForn, &QToolButton::clicked, this, [this] {
        ajuste_.PesquisaProduto();
        mostra();
        focaSugerido();
    });
    g2.poe(QStringLiteral("Produto"), codigo);
    g2.poe(QStringLiteral("Descrição"), campo(cad, "edtDescricao", &A::edtDescricao, nullptr, false));
    const QList<std::pair<QString, QString>> unidades =
        paresDe(ListaUnidades(recebimento_.db(), recebimento_.empresa()));
    dblckUnd = consulta(cad, "dblckUnd", unidades, &A::dblckUnd);
    // Leaving the code reads the unit list again, after the product was loaded.
    connect(edtCodProd, &QLineEdit::editingFinished, this, [this] {
        // campo connected its handler to this signal first and Qt calls slots in the order of
        // connection, so SaiCodProd has already run. clear() also drops the selection, which
        // mostra then restores from ajuste_.dblckUnd.
        dblckUnd->clear();
        for (const QString &u : ListaUnidades(recebimento_.db(), recebimento_.empresa()))
            dblckUnd->addItem(u, u);
        mostra();
    });
    g2.poe(QStringLiteral("Unid."), dblckUnd);
    g2.poe(QStringLiteral("Qtd."), campo(cad, "edtQtdProdCad", &A::edtQtdProdCad, &A::SaiQtdProdCad));
    g2.poe(QStringLiteral("Vlr. Unit."),
           campo(cad, "edtVlrProdCad", &A::edtVlrProdCad, &A::SaiVlrProdCad));
    g2.poe(QStringLiteral("Vlr. Total"),
           campo(cad, "edtVlrTotalProdCad", &A::edtVlrTotalProdCad, &A::SaiVlrTotalProdCad));
    g2.poe(QStringLiteral("Vlr. Desc.(Total)"),
           campo(cad, "edtVlrDescCad", &A::edtVlrDescCad, &A::SaiVlrProdCad, false));
    dblckUndOrig = consulta(cad, "dblckUndOrig", unidades, &A::dblckUndOrig);
    // The label is kept because mostra shows and hides it together with its box.
    lblUndOrig = g2.poe(QStringLiteral("Unid. Orig. ERP"), dblckUndOrig);
    l->addWidget(cad);
    return caixa;
}

QWidget *TfrmNFeItensEntrada::montaImpostos()
{
    auto *imp = new QGroupBox(QStringLiteral("Impostos"), this);
    Grade g{new QGridLayout(imp), 0, 4};
    g.layout->setHorizontalSpacing(4);
    // Within this group N goes to fields without an exit method: their text is put in normal form
    // and stored, with nothing else recalculated.
    const Saida N = Saida::Normaliza;
    g.poe(QStringLiteral("Aliq. ICMS"),
          campo(imp, "edtAliqICMS", &A::edtAliqICMS, &A::SaiAliqICMS));
    g.poe(QStringLiteral("Red BC ICMS"),
          campo(imp, "edtRedBCICMS", &A::edtRedBCICMS, nullptr, true, N));
    g.poe(QStringLiteral("BC ICMS"), campo(imp, "edtVrBCIcms", &A::edtVrBCIcms, &A::SaiVrBCIcms));
    g.poe(QStringLiteral("Vr ICMS"), campo(imp, "edtVrIcms", &A::edtVrIcms, nullptr, true, N));
    // One list serves both ICMS boxes. The description is what the clerk sees; the code is what
    // gets stored.
    QList<std::pair<QString, QString>> csts;
    for (const CSTIcmsEntrada &c : ListaCSTIcms(recebimento_.db()))
        csts.append({c.COD_CST, c.DESC1});
    dblckCST = consulta(imp, "dblckCST", csts, &A::dblckCST, &A::SaiCST);
    g.poe(QStringLiteral("CST ICMS"), dblckCST);
    dblckCSTEnfDecla = consulta(imp, "dblckCSTEnfDecla", csts, &A::dblckCSTEnfDecla,
                                &A::SaiCSTEnfDecla);
    // Both boxes are labelled "CST ICMS", so the tooltip on this label is what tells them apart.
    g.poe(QStringLiteral("CST ICMS"), dblckCSTEnfDecla)
        ->setToolTip(QStringLiteral("Sob o enfoque do declarante"));
    QList<std::pair<QString, QString>> cfops;
    for (const CFOPEntrada &c : recebimento_.adodtsLckCFOPCodFiscal)
        cfops.append({c.COD_FISCAL, c.COD_FISCAL});
    dblckCFOCodFiscalItens = consulta(imp, "dblckCFOCodFiscalItens", cfops, &A::cfopItem);
    g.poe(QStringLiteral("CFOP"), dblckCFOCodFiscalItens);
    g.poe(QStringLiteral("Vr ICMS Original"),
          campo(imp, "edtVrIcmsOriginal", &A::edtVrIcmsOriginal, nullptr, true, N));
    g.poe(QStringLiteral("BC ICMS Original"),
          campo(imp, "edtBaseIcmsOriginal", &A::edtBaseIcmsOriginal, nullptr, true, N));
    // Paired by position with rotulosST: index 1 joins edtIVA to "IVA". A field added here needs
    // its label at the same position there and a higher loop limit.
    const std::pair<const char *, QString A::*> st[] = {
        {"edtAliqInt", &A::edtAliqInt}, {"edtIVA", &A::edtIVA}, {"edtRedBCST", &A::edtRedBCST},
        {"edtBCIcmsST", &A::edtBCIcmsST}, {"edtVrIcmsST", &A::edtVrIcmsST}};
    const QStringList rotulosST{QStringLiteral("Aliq. Int."), QStringLiteral("IVA"),
                                QStringLiteral("Red. BC. ST"), QStringLiteral("BC ICMS ST"),
                                QStringLiteral("Vr ICMS ST")};
    for (int k = 0; k < 5; ++k) {
        QLineEdit *e = campo(imp, st[k].first, st[k].second, nullptr, true, N);
        // Collected so that mostra can lock or unlock the ST fields together.
        camposST_ << e;
        g.poe(rotulosST.at(k), e);
    }
    // Created without text: mostra writes "Pauta IPI" or "Aliq. IPI" here, depending on whether
    // the IPI is charged per unit, and does the same for the next label.
    lblAliqPautaIPI = g.poe(QString(), campo(imp, "edtAliqIPI", &A::edtAliqIPI, &A::SaiAliqIPI));
    lblAliqPautaIPI->setObjectName(QStringLiteral("lblAliqPautaIPI"));
    lblBCQtdIPI = g.poe(QString(), campo(imp, "edtBCIPI", &A::edtBCIPI, &A::SaiBCIPI, false));
    lblBCQtdIPI->setObjectName(QStringLiteral("lblBCQtdIPI"));
    g.poe(QStringLiteral("Vlr. IPI"), campo(imp, "edtVlrIPI", &A::edtVlrIPI, nullptr, false));
    g.poe(QStringLiteral("Cód. Enq. IPI"),
          campo(imp, "edtCodEnqIPI", &A::edtCodEnqIPI, nullptr, false));
    g.poe(QStringLiteral("CST IPI"),
          lista(imp, "cbbCSTIPI", ListaCSTIPI(), &A::cbbCSTIPI, &A::ValidaCSTIPI));
    g.poe(QStringLiteral("CST IPI"), lista(imp, "cbbCSTIPIEnfDecla", ListaCSTIPIDeclarante(),
                                           &A::cbbCSTIPIEnfDecla, &A::SaiCSTIPIEnfDecla));
    g.poe(QStringLiteral("Aliq. PIS"), campo(imp, "edtAliqPIS", &A::edtAliqPIS, &A::SaiAliqPIS));
    g.poe(QStringLiteral("BC PIS"), campo(imp, "edtBCPIS", &A::edtBCPIS, &A::SaiBCPIS, false));
    g.poe(QStringLiteral("Vlr. PIS"), campo(imp, "edtVlrPIS", &A::edtVlrPIS, nullptr, false));
    g.poe(QStringLiteral("CST PIS"),
          lista(imp, "cbbCSTPIS", ListaCSTPisCofins(), &A::cbbCSTPIS, &A::ValidaCSTPIS));
    g.poe(QStringLiteral("Aliq. COFINS"),
          campo(imp, "edtAliqCOFINS", &A::edtAliqCOFINS, &A::SaiAliqCOFINS));
    g.poe(QStringLiteral("BC COFINS"),
          campo(imp, "edtBCCOFINS", &A::edtBCCOFINS, &A::SaiBCCOFINS, false));
    g.poe(QStringLiteral("Vlr. COFINS"),
          campo(imp, "edtVlrCOFINS", &A::edtVlrCOFINS, nullptr, false));
    g.poe(QStringLiteral("CST COFINS"), lista(imp, "cbbCSTCOFINS", ListaCSTPisCofins(),
                                              &A::cbbCSTCOFINS, &A::ValidaCSTCOFINS));
    g.poe(QStringLiteral("Orig. Merc"),
          lista(imp, "cbbOrigMerc", ListaOrigemMercadoria(), &A::cbbOrigMerc));
    return imp;
}

// These fields leave the exit method, the editable flag and the mode to the default arguments of
// campo.
QWidget *TfrmNFeItensEntrada::montaFCP()
{
    auto *fcp = new QGroupBox(QStringLiteral("FCP"), this);
    Grade g{new QGridLayout(fcp), 0, 3};
    g.poe(QStringLiteral("Vlr. BC do FCP retido por ST"),
          campo(fcp, "edtVlrBCFCPST", &A::edtVlrBCFCPST));
    g.poe(QStringLiteral("% do FCP retido por ST"), campo(fcp, "edtPercFCPST", &A::edtPercFCPST));
    g.poe(QStringLiteral("Vlr. do FCP retido por ST"), campo(fcp, "edtVlrFCPST", &A::edtVlrFCPST));
    g.poe(QStringLiteral("Vlr. BC do FCP "), campo(fcp, "edtVlrBCFCP", &A::edtVlrBCFCP));
    g.poe(QStringLiteral("% do FCP"), campo(fcp, "edtPercFCP", &A::edtPercFCP));
    g.poe(QStringLiteral("Vlr. do FCP"), campo(fcp, "edtVlrFCP", &A::edtVlrFCP));
    return fcp;
}

// All the fields here are read-only and get their contents from ajuste_. The two groups are
// members because mostra decides from the adjustment whether each is visible, and sets the title
// of the second.
QWidget *TfrmNFeItensEntrada::montaGruposFiscais()
{
    auto *caixa = new QWidget(this);
    auto *l = new QHBoxLayout(caixa);
    l->setContentsMargins(0, 0, 0, 0);
    grbOBSFiscais = new QGroupBox(QStringLiteral("OBS Fiscais (C195)"), caixa);
    grbOBSFiscais->setObjectName(QStringLiteral("grbOBSFiscais"));
    Grade g1{new QGridLayout(grbOBSFiscais), 0, 3};
    g1.poe(QStringLiteral("VL_ST"), campo(grbOBSFiscais, "edtVL_ST", &A::edtVL_ST, nullptr, false));
    g1.poe(QStringLiteral("BC_ST"), campo(grbOBSFiscais, "edtBC_ST", &A::edtBC_ST, nullptr, false));
    g1.poe(QStringLiteral("VL_IPI"),
           campo(grbOBSFiscais, "edtVL_IPI", &A::edtVL_IPI, nullptr, false));
    l->addWidget(grbOBSFiscais);
    grbAjusteFiscal = new QGroupBox(QStringLiteral("Ajustes Fiscais (C197)"), caixa);
    grbAjusteFiscal->setObjectName(QStringLiteral("grbAjusteFiscal"));
    Grade g2{new QGridLayout(grbAjusteFiscal), 0, 3};
    g2.poe(QStringLiteral("VL_BC_ICMS"),
           campo(grbAjusteFiscal, "edtVL_BC_ICMS", &A::edtVL_BC_ICMS, nullptr, false));
    g2.poe(QStringLiteral("ALIQ_ICMS"),
           campo(grbAjusteFiscal, "edtALIQ_ICMS", &A::edtALIQ_ICMS, nullptr, false));
    g2.poe(QStringLiteral("VL_ICMS"),
           campo(grbAjusteFiscal, "edtVL_ICMS", &A::edtVL_ICMS, nullptr, false));
    l->addWidget(grbAjusteFiscal);
    return caixa;
}

// Creates an edit bound to one text member of the adjustment. saida, when given, is the method to
// run as the field is left, and modo says whether the text is normalised before that. The object
// name matters as well, since focaSugerido looks controls up by it.
QLineEdit *TfrmNFeItensEntrada::campo(QWidget *pai, const char *nome,
                                      QString AjusteItemEntrada::*texto,
                                      void (AjusteItemEntrada::*saida)(), bool editavel,
                                      Saida modo)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setReadOnly(!editavel);
    e->setMinimumWidth(70);
    // Every edit the clerk types in is a number: digits and the decimal comma.
    if (editavel)
        e->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,]*")), e));
    // From here on mostra fills the field and, while it is not read-only, salva reads it.
    campos_.append({e, texto});
    connect(e, &QLineEdit::editingFinished, this, [this, e, texto, saida, modo] {
        // Tested when the signal arrives, not when the field is created, because mostra switches
        // the ST fields between editable and read-only.
        if (e->isReadOnly())
            return;
        // The order counts: the text is stored, then normalised, and only then does the exit
        // method run, as it takes its input from ajuste_. mostra comes last to show what that
        // method changed, which may include this same field.
        ajuste_.*texto = e->text();
        if (modo == Saida::Normaliza)
            ajuste_.*texto = NormalizaValor(ajuste_.*texto);
        if (saida)
            (ajuste_.*saida)();
        mostra();
    });
    return e;
}

// For boxes whose displayed text is itself the stored value; consulta is for those that store a
// separate key. The third value put in listas_ records the difference for mostra and salva.
QComboBox *TfrmNFeItensEntrada::lista(QWidget *pai, const char *nome, const QStringList &entradas,
                                      QString AjusteItemEntrada::*texto,
                                      bool (AjusteItemEntrada::*valida)())
{
    auto *c = new QComboBox(pai);
    c->setObjectName(QString::fromLatin1(nome));
    c->addItems(entradas);
    c->setMaximumWidth(130);
    listas_.append({c, texto, false});
    // activated answers to the user alone. With currentIndexChanged, the indexes that mostra sets
    // would call this handler again.
    connect(c, &QComboBox::activated, this, [this, c, texto, valida] {
        ajuste_.*texto = c->currentText();
        // When no check was given the choice is always accepted. After a refusal the box is
        // redrawn first, from whatever the check left in ajuste_, and then the suggested control
        // gets the focus.
        const bool valido = !valida || (ajuste_.*valida)();
        mostra();
        if (!valido)
            focaSugerido();
    });
    // The object name decides which member receives the box. Any name not tested here goes to
    // cbbOrigMerc, so a further list needs a branch of its own.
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

QComboBox *TfrmNFeItensEntrada::consulta(QWidget *pai, const char *nome,
                                         const QList<std::pair<QString, QString>> &itens,
                                         QString AjusteItemEntrada::*texto,
                                         void (AjusteItemEntrada::*saida)())
{
    auto *c = new QComboBox(pai);
    c->setObjectName(QString::fromLatin1(nome));
    // The pairs come as key and text, while addItem takes the text first and the key as data.
    for (const auto &item : itens)
        c->addItem(item.second, item.first);
    c->setMaximumWidth(130);
    listas_.append({c, texto, true});
    connect(c, &QComboBox::activated, this, [this, c, texto, saida] {
        // The key is stored, not the text shown, so findData in mostra can find the entry again.
        ajuste_.*texto = c->currentData().toString();
        if (saida)
            (ajuste_.*saida)();
        mostra();
    });
    return c;
}

// Brings every control in line with ajuste_, and can be called at any time after construction.
// Neither setText nor setCurrentIndex emits the signals the handlers listen to, so redrawing does
// not start another round.
void TfrmNFeItensEntrada::mostra()
{
    // Unchanged fields are skipped because setText would move the cursor and drop the selection.
    for (const Campo &c : campos_)
        if (c.edit->text() != ajuste_.*c.texto)
            c.edit->setText(ajuste_.*c.texto);
    for (const Lista &l : listas_) {
        const QString valor = ajuste_.*l.texto;
        // A key that is not found gives -1 and leaves the box with nothing selected, while an
        // unknown text falls back to the first entry. Keys are trimmed before the search, so
        // padding does not prevent a match.
        l.combo->setCurrentIndex(l.chave ? l.combo->findData(valor.trimmed())
                                         : std::max(0, l.combo->findText(valor)));
    }
    lblAliqPautaIPI->setText(ajuste_.ipiPorUnidade ? QStringLiteral("Pauta IPI")
                                                   : QStringLiteral("Aliq. IPI"));
    lblBCQtdIPI->setText(ajuste_.ipiPorUnidade ? QStringLiteral("Qtd.Trib.IPI")
                                               : QStringLiteral("BC IPI"));
    lblUndOrig->setVisible(ajuste_.undOrigVisivel);
    dblckUndOrig->setVisible(ajuste_.undOrigVisivel);
    // A locked ST field is read-only, is passed over by Tab and mouse clicks, and turns silver.
    // Its validator dates from its creation, so it applies again once the field is unlocked.
    for (QLineEdit *e : std::as_const(camposST_)) {
        e->setReadOnly(!ajuste_.camposSTEditaveis);
        e->setFocusPolicy(ajuste_.camposSTEditaveis ? Qt::StrongFocus : Qt::NoFocus);
        e->setStyleSheet(ajuste_.camposSTEditaveis ? QStringLiteral("background: white;")
                                                   : QStringLiteral("background: silver;"));
    }
    grbAjusteFiscal->setTitle(ajuste_.tituloAjusteFiscal);
    grbAjusteFiscal->setVisible(ajuste_.ajusteFiscalVisivel);
    grbOBSFiscais->setVisible(ajuste_.obsFiscaisVisivel);
}

// focoSugerido is compared with the object names given when the controls were created. If a
// control is renamed on one side only, nothing is found and the focus simply stays where it is.
void TfrmNFeItensEntrada::focaSugerido()
{
    if (QWidget *foco = findChild<QWidget *>(ajuste_.focoSugerido))
        foco->setFocus();
}

// Opens a search and waits for it, returning the product's code or 0 for none. With tabelaPrecos
// false that is the stock module's own search; with true it is the price table window, created by
// name. Both leave the choice in the product dataset of est, where produtoEscolhido reads it.
int TfrmNFeItensEntrada::pesquisaProduto(bool tabelaPrecos)
{
    stock::Tdm_est *est = stock::programStockModule();
    if (!est)
        return 0;
    if (!tabelaPrecos)
        return stock::TF_consProd::SelecionaProduto(*est, this) ? produtoEscolhido(est) : 0;
    QWidget *janela = CriaFormPorNome(QStringLiteral("TF_tabProd"));
    // The window is looked up by name at run time and may not exist; the clerk is told so, and the
    // result counts as no product.
    if (!janela) {
        MensagemSistema(QStringLiteral("Rotina ainda não disponível"), QStringLiteral("I"));
        return 0;
    }
    QPointer<QWidget> pesquisa = janela;
    // Without a parent it becomes a top-level window and is not drawn inside another one.
    pesquisa->setParent(nullptr);
    pesquisa->setProperty("Filial", recebimento_.filial);
    pesquisa->move(50, 20);
    // Needed for the wait below: closing the window destroys it, and destroyed is what ends the
    // event loop. If it were merely hidden, exec would not return.
    pesquisa->setAttribute(Qt::WA_DeleteOnClose);
    pesquisa->setWindowModality(Qt::ApplicationModal);
    QEventLoop espera;
    // Connected before the window is shown, so it cannot close without the loop noticing.
    connect(pesquisa.data(), &QObject::destroyed, &espera, &QEventLoop::quit);
    pesquisa->show();
    espera.exec();
    // The window has been deleted by now, but the record it was left on is still current in the
    // dataset.
    return produtoEscolhido(est);
}

// Ctrl+S does not take the focus from a field, so editingFinished may not yet have fired for the
// last one typed in.
void TfrmNFeItensEntrada::salva()
{
    // Every edit's text first, as leaving the focused control would.
    for (const Campo &c : campos_)
        if (!c.edit->isReadOnly())
            ajuste_.*c.texto = c.edit->text();
    // Boxes with a key are left out: their handler stored the key when it was chosen, and
    // currentText would put the description in its place.
    for (const Lista &l : listas_)
        if (!l.chave)
            ajuste_.*l.texto = l.combo->currentText();
    // A refusal keeps the window open, shows the values as Salva left them and moves to the
    // control it suggests.
    if (ajuste_.Salva()) {
        accept();
        return;
    }
    mostra();
    focaSugerido();
}

} // namespace tarvo::receipt
