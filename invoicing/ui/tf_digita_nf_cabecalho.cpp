// The header and transport blocks of the manual invoice window: treatment and CFOP, the
// destination branch, the party, the price list, the complemented invoice and the carrier.

#include "invoicing/ui/tf_digita_nf.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "invoicing/nota_digitada_cabecalho.h"
#include "invoicing/nota_digitada_participante.h"
#include "invoicing/nota_digitada_preenchimento.h"
#include "invoicing/ui/frm_cons_transp.h"
#include "invoicing/ui/nota_digitada_dialogos.h"
#include "invoicing/ui/tf_selcfo.h"
#include "sales/regras_pedido.h"
#include "sales/ui/f_con_cliente.h"
#include "sales/ui/frm_pesq_lista_preco.h"
#include "stock/ui/f_cons_forn.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

#include <type_traits>

namespace tarvo::invoicing {

using namespace Qt::StringLiterals;

namespace {

// Names the widget for lookup by object name and returns it with its own type, so it can be
// assigned to a member in the same expression. The combo settings sit under if constexpr because
// other widget types lack those methods; they apply when the static type is QComboBox itself.
template <typename W> W *nomeado(W *w, const QString &nome)
{
    w->setObjectName(nome);
    // Long descriptions must not widen the header past the clerk's screen.
    if constexpr (std::is_same_v<W, QComboBox>) {
        w->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        w->setMinimumContentsLength(14);
    }
    return w;
}

// A width of 0 means no cap, so the field grows with its layout. The field is created without a
// parent and gets one when its layout is installed on a widget.
QLineEdit *edit(const QString &nome, bool somenteLeitura = false, int largura = 0)
{
    auto *e = nomeado(new QLineEdit, nome);
    e->setReadOnly(somenteLeitura);
    if (largura > 0)
        e->setMaximumWidth(largura);
    return e;
}

void mostraRecusaNf(const RecusaNf &r)
{
    MensagemSistema(r.mensagem, QString(r.tipo));
}

} // namespace

// The handlers test this before they touch the header, because the window also shows stored
// invoices whose fields still emit signals.
bool TF_digita_nf::editando() const
{
    return nota_.EmInclusao || nota_.EmAlteracao;
}

// Ties a field to a header column. Blank text is stored as null, not as an empty string or zero.
// With numero set, text that valorDoCampo can't read writes nothing, so the column keeps the value
// it had.
void TF_digita_nf::ligaCampo(QLineEdit *e, const QString &coluna, bool numero)
{
    // editingFinished comes from Enter or loss of focus, not from setText, so mostraCabecalho can
    // fill these fields while keying without writing back to the header.
    connect(e, &QLineEdit::editingFinished, this, [this, e, coluna, numero] {
        if (!editando())
            return;
        const QString texto = e->text().trimmed();
        if (texto.isEmpty())
            nota_.cabecalho.set(coluna, QVariant());
        else if (numero) {
            if (const std::optional<double> v = valorDoCampo(e))
                nota_.cabecalho.set(coluna, *v);
        } else
            nota_.cabecalho.set(coluna, texto);
        // A weight typed after the lines changed is the one the totals keep.
        if (coluna == u"PESO_BRUTO"_s || coluna == u"PESO_LIQ"_s)
            nota_.ItensAlterados = false;
    });
}

// Places cbxFilial, edtCodLanc and edtSituacao without creating them, so they must exist before
// this runs. The handlers connected here write straight into nota_.cabecalho; the fields
// themselves are views that mostraCabecalho can refill from it.
QWidget *TF_digita_nf::criaCabecalho()
{
    auto *caixa = new QWidget;
    auto *linhas = new QVBoxLayout(caixa);
    linhas->setContentsMargins(0, 0, 0, 0);
    auto *g = new QGridLayout;
    const app::LookupItems filiais =
        app::ComboFiliais(db_, app::lookupScope(db_, empresa_, usuario_), false);
    for (const app::LookupItem &f : filiais)
        cbxFilial->addItem(f.text, f.code);
    dbLckTratFisc = nomeado(new QComboBox, u"dbLckTratFisc"_s);
    // The description is what shows, while the item data carries COD_TRAT_FISC. dbLckTratFiscExit
    // and mostraCabecalho work by that data, so the order of the list can change freely.
    QSqlQuery q = db_.exec(u"SELECT COD_TRAT_FISC, DESCRICAO FROM NF_TRAT_FISC WHERE COD_EMP = ?"
                           " ORDER BY COD_TRAT_FISC"_s,
                           {empresa_});
    while (q.next())
        dbLckTratFisc->addItem(q.value(1).toString().trimmed(), q.value(0));
    dbcfo = edit(u"dbcfo"_s, false, 60);
    lblDescCfo = nomeado(new QLabel, u"lblDescCfo"_s);
    lblFilDestino = nomeado(new QLabel(u"Filial Destino"_s), u"lblFilDestino"_s);
    dblckFilDestino = nomeado(new QComboBox, u"dblckFilDestino"_s);
    // Branch codes are padded to three digits in the text, so branch 7 reads "007-" and its name,
    // while the item data keeps the plain number that goes to COD_FIL_DEST.
    q = db_.exec(u"SELECT COD_DIV, RAZAO_SOCIAL FROM TDIVISAO WHERE COD_EMP = ? ORDER BY COD_DIV"_s,
                 {empresa_});
    while (q.next())
        dblckFilDestino->addItem(u"%1-%2"_s.arg(q.value(0).toInt(), 3, 10, QLatin1Char('0'))
                                     .arg(q.value(1).toString().trimmed()),
                                 q.value(0));
    // The filters installed in this method feed eventFilter: here Ctrl+Delete to empty the
    // destination, on DBEdit6 the mouse press, on dbrazao the focus, and on dbeCodLstPrc the keys
    // that would change the list.
    dblckFilDestino->installEventFilter(this);
    DBEdit6 = edit(u"DBEdit6"_s, false, 80);
    DBEdit6->installEventFilter(this);
    dbrazao = edit(u"dbrazao"_s, true);
    dbrazao->installEventFilter(this);
    dbcnpj = edit(u"dbcnpj"_s, true, 130);
    dbuf = edit(u"dbuf"_s, true, 40);
    lblCondPagto = nomeado(new QLabel(u"Cond. Pagto"_s), u"lblCondPagto"_s);
    dbeDescCpg = edit(u"dbeDescCpg"_s, true);
    chkReceber = nomeado(new QCheckBox(u"Gerar Contas a Receber"_s), u"chkReceber"_s);
    dbeCodLstPrc = edit(u"dbeCodLstPrc"_s, false, 80);
    dbeCodLstPrc->installEventFilter(this);
    auto *cxPesqLstPrc = nomeado(new QPushButton(u"..."_s), u"cxPesqLstPrc"_s);
    cxPesqLstPrc->setMaximumWidth(28);
    edtNFComplementar = edit(u"edtNFComplementar"_s, true, 90);
    cxbtnNFComplementar = nomeado(new QPushButton(u"..."_s), u"cxbtnNFComplementar"_s);
    cxbtnNFComplementar->setToolTip(u"Vincular NF Complementar"_s);
    cxbtnNFComplementar->setMaximumWidth(28);

    // The branch, treatment and destination lists show their long names whole, each on a line
    // of its own rather than in the columns of the party's fields below.
    for (QComboBox *c : {cbxFilial, dbLckTratFisc, dblckFilDestino})
        c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto *filial = new QHBoxLayout;
    filial->addWidget(new QLabel(u"Filial"_s));
    filial->addWidget(cbxFilial);
    filial->addWidget(new QLabel(u"Lançamento"_s));
    filial->addWidget(edtCodLanc);
    filial->addWidget(new QLabel(u"Situação"_s));
    filial->addWidget(edtSituacao);
    filial->addStretch(1);
    auto *tratamento = new QHBoxLayout;
    tratamento->addWidget(new QLabel(u"Trat. Fiscal"_s));
    tratamento->addWidget(dbLckTratFisc);
    tratamento->addWidget(new QLabel(u"CFOP"_s));
    tratamento->addWidget(dbcfo);
    tratamento->addWidget(lblDescCfo, 1);
    tratamento->addWidget(lblFilDestino);
    tratamento->addWidget(dblckFilDestino);
    linhas->addLayout(filial);
    linhas->addLayout(tratamento);
    linhas->addLayout(g);
    g->addWidget(new QLabel(u"Cliente"_s), 2, 0);
    g->addWidget(DBEdit6, 2, 1);
    g->addWidget(dbrazao, 2, 2, 1, 2);
    g->addWidget(new QLabel(u"CNPJ"_s), 2, 4);
    g->addWidget(dbcnpj, 2, 5);
    g->addWidget(new QLabel(u"UF"_s), 2, 6);
    g->addWidget(dbuf, 2, 7);
    g->addWidget(lblCondPagto, 2, 8);
    g->addWidget(dbeDescCpg, 2, 9, 1, 2);
    g->addWidget(chkReceber, 3, 1, 1, 2);
    g->addWidget(new QLabel(u"Lista de Preço"_s), 3, 4);
    auto *lista = new QHBoxLayout;
    lista->addWidget(dbeCodLstPrc);
    lista->addWidget(cxPesqLstPrc);
    g->addLayout(lista, 3, 5);
    g->addWidget(new QLabel(u"NF Complementar"_s), 3, 6);
    auto *comp = new QHBoxLayout;
    comp->addWidget(edtNFComplementar);
    comp->addWidget(cxbtnNFComplementar);
    g->addLayout(comp, 3, 7);
    dbmObs = edit(u"dbmObs"_s);
    ligaCampo(dbmObs, u"OBS"_s, false);
    cxbtnCorpoNF = nomeado(new QPushButton(u"Corpo da NF"_s), u"cxbtnCorpoNF"_s);
    g->addWidget(new QLabel(u"Obs."_s), 3, 8);
    auto *obs = new QHBoxLayout;
    obs->addWidget(dbmObs, 1);
    obs->addWidget(cxbtnCorpoNF);
    g->addLayout(obs, 3, 9, 1, 2);
    g->setColumnStretch(2, 1);
    g->setColumnStretch(9, 1);

    // activated is emitted on the clerk's choice and not by setCurrentIndex, so showing an invoice
    // doesn't reapply its treatment and overwrite the stored CFOP.
    connect(dbLckTratFisc, &QComboBox::activated, this, [this] {
        dbLckTratFiscExit();
        // The party is checked again under the treatment's CFOP.
        if (nota_.EmInclusao && !DBEdit6->text().trimmed().isEmpty()) {
            DBEdit6Exit();
            // Called directly because the focus hasn't entered dbrazao here, which is the event
            // that runs it through eventFilter.
            dbrazaoEnter();
        }
    });
    connect(cxbtnCorpoNF, &QPushButton::clicked, this, [this] {
        // The window is opened with show(), so this handler returns while it is still open, and
        // the attribute frees it on closing. Outside new and alter it opens disabled, to be looked
        // at.
        auto *corpo = new TfrmNFObsCorpoNF(nota_.cabecalho, this);
        corpo->setAttribute(Qt::WA_DeleteOnClose);
        corpo->setEnabled(editando());
        corpo->show();
    });
    connect(dbcfo, &QLineEdit::editingFinished, this, [this] {
        if (editando()) {
            // The header must get the code first: dbcfoExit and the rules it calls read CFOP from
            // nota_, not from the field.
            nota_.cabecalho.set(u"CFOP"_s, dbcfo->text().trimmed());
            dbcfoExit();
        }
    });
    connect(DBEdit6, &QLineEdit::editingFinished, this, [this] { DBEdit6Exit(); });
    connect(dblckFilDestino, &QComboBox::activated, this, [this] {
        if (editando())
            nota_.cabecalho.set(u"COD_FIL_DEST"_s, dblckFilDestino->currentData());
    });
    // toggled, unlike clicked, also fires when code changes the box, so while keying a change made
    // by mostraCabecalho is stored as "S" or "N" too.
    connect(chkReceber, &QCheckBox::toggled, this, [this](bool marcado) {
        if (editando())
            nota_.cabecalho.set(u"RECEBER"_s, marcado ? u"S"_s : u"N"_s);
    });
    connect(dbeCodLstPrc, &QLineEdit::editingFinished, this, [this] { dbeCodLstPrcExit(); });
    connect(cxPesqLstPrc, &QPushButton::clicked, this, [this] {
        if (!editando())
            return;
        sales::TfrmPesqListaPreco pesquisa(db_, this);
        pesquisa.exec();
        const QString escolhida = pesquisa.ListaEscolhida();
        // An empty choice means the search was closed without one. The code comes from the search,
        // so it is stored without the ConsultaListaPreco lookup that a typed code goes through in
        // dbeCodLstPrcExit.
        if (!escolhida.isEmpty() && !RecusaTrocaListaPreco(nota_)) {
            dbeCodLstPrc->setText(escolhida);
            nota_.cabecalho.set(u"COD_LSTPRC"_s, escolhida);
        }
    });
    connect(cxbtnNFComplementar, &QPushButton::clicked, this,
            [this] { cxbtnNFComplementarClick(); });
    return caixa;
}

QWidget *TF_digita_nf::criaTransporte()
{
    auto *caixa = nomeado(new QGroupBox(u"Transporte"_s), u"grpTransporte"_s);
    auto *g = new QGridLayout(caixa);
    g->setContentsMargins(4, 2, 4, 2);
    chkSemFrete = nomeado(new QCheckBox(u"Sem Frete"_s), u"chkSemFrete"_s);
    lcbtransp = nomeado(new QComboBox, u"lcbtransp"_s);
    lcbtransp->installEventFilter(this);
    cxbtnPesqTransportadora = nomeado(new QPushButton(u"..."_s), u"cxbtnPesqTransportadora"_s);
    cxbtnPesqTransportadora->setMaximumWidth(28);
    // Plate, state and CNPJ are read-only because mostraTransportadora fills them from the
    // carrier's NF_TRANSP record; they have no header column tied to them here.
    edtPlaca = edit(u"edtPlaca"_s, true, 80);
    edtUFPlaca = edit(u"edtUFPlaca"_s, true, 40);
    edtCNPJTransp = edit(u"edtCNPJTransp"_s, true, 130);
    wwcbbModalidadeFrete = nomeado(new QComboBox, u"wwcbbModalidadeFrete"_s);
    for (const auto &m : ModalidadesFrete())
        wwcbbModalidadeFrete->addItem(m.first, m.second);
    wwcbbModalidadeFrete->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    DBEditQTD = edit(u"DBEditQTD"_s, false, 50);
    dbeEspecie = edit(u"dbeEspecie"_s, false, 80);
    dbeMarca = edit(u"dbeMarca"_s, false, 80);
    dbeNumero = edit(u"dbeNumero"_s, false, 60);
    dbePesoBruto = edit(u"dbePesoBruto"_s, false, 80);
    dbePesoLiq = edit(u"dbePesoLiq"_s, false, 80);
    ligaCampo(DBEditQTD, u"QTD"_s, true);
    ligaCampo(dbeEspecie, u"ESPECIE"_s, false);
    ligaCampo(dbeMarca, u"MARCA"_s, false);
    ligaCampo(dbeNumero, u"NUMERO"_s, false);
    ligaCampo(dbePesoBruto, u"PESO_BRUTO"_s, true);
    ligaCampo(dbePesoLiq, u"PESO_LIQ"_s, true);

    // Each inner list is one line of the block, as label and widget pairs. An empty label adds
    // none, for widgets that carry their own text or belong to the one before.
    const QList<QList<QPair<QString, QWidget *>>> linhas{
        {{QString(), chkSemFrete},
         {u"Transp."_s, lcbtransp},
         {QString(), cxbtnPesqTransportadora},
         {u"Placa"_s, edtPlaca},
         {u"UF"_s, edtUFPlaca},
         {u"CNPJ"_s, edtCNPJTransp}},
        {{u"Frete p/conta"_s, wwcbbModalidadeFrete},
         {u"Qtd."_s, DBEditQTD},
         {u"Espécie"_s, dbeEspecie},
         {u"Marca"_s, dbeMarca},
         {u"Número"_s, dbeNumero},
         {u"Peso Bruto"_s, dbePesoBruto},
         {u"Peso Líq."_s, dbePesoLiq}}};
    int r = 0;
    for (const QList<QPair<QString, QWidget *>> &linha : linhas) {
        auto *h = new QHBoxLayout;
        for (const QPair<QString, QWidget *> &par : linha) {
            if (!par.first.isEmpty())
                h->addWidget(new QLabel(par.first));
            // The carrier list alone takes the spare width of the first line. The second has
            // nothing that stretches, so it gets an empty stretch at its end, which keeps its
            // fields packed to the left.
            h->addWidget(par.second, par.second == lcbtransp ? 1 : 0);
        }
        if (r == 1)
            h->addStretch(1);
        g->addLayout(h, r++, 0);
    }

    connect(chkSemFrete, &QCheckBox::clicked, this, [this] { chkSemFreteClick(); });
    connect(lcbtransp, &QComboBox::activated, this, [this] {
        if (editando())
            defineTransportadora(lcbtransp->currentData().toInt());
    });
    connect(wwcbbModalidadeFrete, &QComboBox::activated, this, [this] {
        if (editando())
            nota_.cabecalho.set(u"FRETE_CONTA"_s, wwcbbModalidadeFrete->currentData());
    });
    connect(cxbtnPesqTransportadora, &QPushButton::clicked, this,
            [this] { cxbtnPesqTransportadoraClick(); });
    return caixa;
}

void TF_digita_nf::preencheTransportadoras()
{
    lcbtransp->clear();
    // Index 0 is the "no carrier" entry, and mostraTransportadora relies on it. Its null data
    // reads as 0 through toInt, so choosing it calls defineTransportadora(0), which stores null in
    // COD_TRANSP.
    lcbtransp->addItem(QString(), QVariant());
    QSqlQuery q = db_.exec(u"SELECT COD_TRANSP, RAZAO_SOCIAL, PLACA FROM NF_TRANSP"
                           " WHERE COD_EMP = ? ORDER BY RAZAO_SOCIAL"_s,
                           {empresa_});
    while (q.next())
        lcbtransp->addItem(
            u"%1 - %2"_s.arg(q.value(1).toString().trimmed(), q.value(2).toString().trimmed()),
            q.value(0));
}

// Shows what the header holds and writes nothing to it, so COD_TRANSP must be set before the call.
// The carrier's fields are cleared first, so that those of the previous one don't stay when the
// code is null or has no record.
void TF_digita_nf::mostraTransportadora()
{
    const QVariant cod = nota_.cabecalho.value(u"COD_TRANSP"_s);
    // findData gives -1 for a code that isn't in the list, and the next line turns that into the
    // blank entry at 0.
    const int i = cod.isNull() ? 0 : lcbtransp->findData(cod.toInt());
    lcbtransp->setCurrentIndex(i < 0 ? 0 : i);
    edtPlaca->clear();
    edtUFPlaca->clear();
    edtCNPJTransp->clear();
    if (cod.isNull())
        return;
    QSqlQuery q = db_.exec(u"SELECT PLACA, UF_PLACA, CNPJ FROM NF_TRANSP WHERE COD_EMP = ?"
                           " AND COD_TRANSP = ?"_s,
                           {empresa_, cod.toInt()});
    if (q.next()) {
        edtPlaca->setText(q.value(0).toString().trimmed());
        edtUFPlaca->setText(q.value(1).toString().trimmed());
        edtCNPJTransp->setText(q.value(2).toString().trimmed());
    }
}

// The common way in for the list, Ctrl+Delete and the search window. The tests are repeated here
// because the search window stays open: it may send a carrier after the keying ended or after "Sem
// Frete" was checked. A code of 0 or less clears the carrier.
void TF_digita_nf::defineTransportadora(int codigo)
{
    if (!editando() || chkSemFrete->isChecked())
        return;
    nota_.cabecalho.set(u"COD_TRANSP"_s, codigo > 0 ? QVariant(codigo) : QVariant());
    mostraTransportadora();
}

// Writes to the header without asking whether an invoice is being keyed, so the caller must have
// checked that, as chkSemFreteClick does.
void TF_digita_nf::HabilitaTransporte()
{
    const bool semFrete = chkSemFrete->isChecked();
    for (QWidget *w :
         std::initializer_list<QWidget *>{lcbtransp, cxbtnPesqTransportadora, edtPlaca, edtUFPlaca,
                                          edtCNPJTransp, wwcbbModalidadeFrete})
        w->setEnabled(!semFrete);
    if (semFrete) {
        // The header is cleared before the refresh because mostraTransportadora reads the code
        // from there; the other way round the old carrier and its plate would stay on screen.
        nota_.cabecalho.set(u"COD_TRANSP"_s, QVariant());
        mostraTransportadora();
        wwcbbModalidadeFrete->setCurrentIndex(-1);
    } else {
        // Unchecking goes back to the first freight mode, not to the one chosen earlier.
        // setCurrentIndex doesn't emit activated, so the handler that normally stores FRETE_CONTA
        // doesn't run and the value is set here.
        wwcbbModalidadeFrete->setCurrentIndex(0);
        nota_.cabecalho.set(u"FRETE_CONTA"_s, wwcbbModalidadeFrete->currentData());
    }
}

void TF_digita_nf::chkSemFreteClick()
{
    if (editando())
        HabilitaTransporte();
}

// Opens the search beside this window and returns at once. Both of its signals end in
// defineTransportadora, so the answer arrives later and is checked there again.
void TF_digita_nf::cxbtnPesqTransportadoraClick()
{
    if (!editando())
        return;
    auto *consulta = new TfrmConsTransp(db_, empresa_, this);
    consulta->setWindowFlag(Qt::Window);
    consulta->setAttribute(Qt::WA_DeleteOnClose);
    connect(consulta, &TfrmConsTransp::transportadoraAtual, this,
            &TF_digita_nf::defineTransportadora);
    connect(consulta, &TfrmConsTransp::transportadoraEscolhida, this,
            &TF_digita_nf::defineTransportadora);
    consulta->move(30, 30);
    consulta->show();
}

// Showing or hiding the list doesn't change COD_FIL_DEST; the index follows the header in both
// cases, and a null destination leaves nothing selected.
void TF_digita_nf::aplicaFilialDestino(bool transferencia)
{
    lblFilDestino->setVisible(transferencia);
    dblckFilDestino->setVisible(transferencia);
    const QVariant destino = nota_.cabecalho.value(u"COD_FIL_DEST"_s);
    dblckFilDestino->setCurrentIndex(destino.isNull() ? -1
                                                      : dblckFilDestino->findData(destino.toInt()));
}

// The rule changes nota_ first, then the field is refreshed from it. setText emits no
// editingFinished, so dbcfoExit is called by hand to put the treatment's CFOP through the same
// steps as a typed one.
void TF_digita_nf::dbLckTratFiscExit()
{
    if (!editando() || dbLckTratFisc->currentIndex() < 0)
        return;
    const bool transferencia =
        AplicaCFOPDoTratamento(db_, nota_, dbLckTratFisc->currentData().toInt());
    dbcfo->setText(nota_.cabecalho.value(u"CFOP"_s).toString().trimmed());
    aplicaFilialDestino(transferencia);
    dbcfoExit();
}

// Applies the CFOP already in the header: it may ask for a more exact one, then refreshes what
// depends on it, and reports a refusal last. It is reached from the CFOP field and from
// dbLckTratFiscExit.
void TF_digita_nf::dbcfoExit()
{
    if (!editando())
        return;
    SaidaCfop s = SaiCfopNota(db_, nota_);
    if (s.escolheCfo) {
        TF_selcfo escolha(db_, empresa_, this);
        escolha.exec();
        // Closing the choice without selecting leaves the header's CFOP and ForaEstado as they
        // were.
        if (escolha.CFOSelecionado) {
            nota_.cabecalho.set(u"CFOP"_s, escolha.codFiscal());
            nota_.ForaEstado = escolha.foraEstado();
            dbcfo->setText(escolha.codFiscal());
        }
    }
    // Read after the choice above, so the description belongs to the CFOP that was finally taken
    // and not to the one typed.
    lblDescCfo->setText(
        db_.scalar(u"SELECT DESCRICAO FROM TCFO WHERE COD_EMP = ?"
                   " AND COD_FISCAL = ?"_s,
                   {empresa_, nota_.cabecalho.value(u"CFOP"_s).toString().trimmed()})
            .toString()
            .trimmed());
    dbcfoChange();
    mostraBotoesGrupos();
    dbicms->setReadOnly(!s.icmsEditavel);
    // A field that can't be edited also leaves the Tab order, so the clerk goes from one keyable
    // field to the next.
    dbicms->setFocusPolicy(s.icmsEditavel ? Qt::StrongFocus : Qt::NoFocus);
    mostraParticipante();
    // The refusal comes after the refresh, so the screen already agrees with nota_ when the
    // message shows. The focus goes to the treatment when the rule points there, else to the CFOP.
    // The cast gives both widgets a common pointer type, which the conditional expression needs.
    if (s.recusa) {
        mostraRecusaNf(*s.recusa);
        (s.focoTratamento ? static_cast<QWidget *>(dbLckTratFisc) : dbcfo)->setFocus();
    }
}

// Works in a new invoice and not in an alteration, where mostraCabecalho makes the code read-only.
// Blank text, letters, zero and negative numbers all count as no code and open the search; closing
// that without a choice ends here with the header untouched.
void TF_digita_nf::DBEdit6Exit()
{
    if (!nota_.EmInclusao)
        return;
    int codigo = DBEdit6->text().trimmed().toInt();
    if (codigo <= 0) {
        codigo = escolheParticipante();
        if (codigo <= 0)
            return;
        DBEdit6->setText(QString::number(codigo));
    }
    const bool importacao =
        CfopImportacao(db_, empresa_, nota_.cabecalho.value(u"CFOP"_s).toString());
    const std::optional<RecusaNf> r = EntraParticipante(db_, nota_, codigo, importacao);
    // Shown before the refusal is tested, so the party's fields follow the header whether the code
    // was accepted or not.
    mostraParticipante();
    if (r) {
        mostraRecusaNf(*r);
        DBEdit6->setFocus();
        return;
    }
    const ParticipanteNota p = LeParticipanteNota(db_, empresa_, nota_.TipoParticipante, codigo);
    // A client's fiscal note replaces the observation already keyed. An empty one leaves it alone,
    // and suppliers don't bring any.
    if (nota_.TipoParticipante == u"C"_s && !p.obsFiscal.isEmpty()) {
        nota_.cabecalho.set(u"OBS"_s, p.obsFiscal);
        dbmObs->setText(p.obsFiscal);
    }
}

// Without a code the lookup of the CFOP's party kind chooses one; 0 when none was chosen.
int TF_digita_nf::escolheParticipante()
{
    const OperacaoCfop op =
        LeOperacaoCfop(db_, empresa_, nota_.cabecalho.value(u"CFOP"_s).toString());
    // The CFOP, not the party typed before, decides which search opens: clients for "C", suppliers
    // for any other kind.
    if (TipoParticipantePorCfop(op.est, op.estorno) == u"C"_s) {
        sales::TF_conCliente consulta(db_, this);
        consulta.exec();
        return consulta.CodCli();
    }
    // The supplier search works on this dataset, and its current row is the answer once the dialog
    // is accepted. The dataset is declared before the dialog so that it outlives it. Accepting an
    // empty list counts as no choice, since there is no row to read.
    db::Dataset fornecedores(&db_, db::Dataset::Kind::Client);
    fornecedores.setSql(u"SELECT COD_FORN, FANTASIA, RAZAO_SOCIAL FROM TFORNECEDOR"
                        " WHERE COD_EMP = ? ORDER BY FANTASIA"_s);
    fornecedores.setParams({empresa_});
    fornecedores.Open();
    stock::TF_consForn consulta(fornecedores, this);
    if (consulta.exec() != QDialog::Accepted || fornecedores.IsEmpty())
        return 0;
    return fornecedores.FieldByName(u"COD_FORN"_s).AsInteger();
}

// Runs on the mouse press, before the field itself handles it. Once a sales order is linked the
// client must stay, so the field is disabled; mostraCabecalho enables it again.
void TF_digita_nf::DBEdit6Click()
{
    if (editando() && !nota_.pedidos.empty()) {
        MensagemSistema(u"Pedido de Venda já vinculado a NF, Impossível alterar o cliente!"_s,
                        u"I"_s);
        DBEdit6->setEnabled(false);
    }
}

void TF_digita_nf::mostraParticipante()
{
    const QVariant cod = nota_.cabecalho.value(u"COD_CLI"_s);
    DBEdit6->setText(cod.isNull() ? QString() : cod.toString());
    // Until a party kind is set the code is looked up as a client's. A null code skips the lookup
    // and blanks the name, CNPJ and state.
    const QString tipo = nota_.TipoParticipante.isEmpty() ? u"C"_s : nota_.TipoParticipante;
    const ParticipanteNota p =
        cod.isNull() ? ParticipanteNota{} : LeParticipanteNota(db_, empresa_, tipo, cod.toInt());
    dbrazao->setText(p.razaoSocial);
    dbcnpj->setText(p.cnpj);
    dbuf->setText(p.uf);
    const QVariant cpg = nota_.cabecalho.value(u"CPG"_s);
    // CpgFornecedor is a marker in CPG for which the payment condition is hidden. A null CPG isn't
    // that marker, so the field stays visible.
    const bool fornecedor = !cpg.isNull() && cpg.toInt() == CpgFornecedor;
    lblCondPagto->setVisible(!fornecedor);
    dbeDescCpg->setVisible(!fornecedor);
    dbeDescCpg->setText(DescricaoCondicaoPagamento(db_, empresa_, cpg));
}

void TF_digita_nf::cxbtnNFComplementarClick()
{
    if (!editando())
        return;
    TfrmPesqNf pesquisa(db_, empresa_, this);
    pesquisa.exec();
    vinculaComplementar(pesquisa.resultado());
}

// Kept apart from the dialog so that a search result can be applied without opening it. An empty
// tipo means nothing was chosen. The number is shown even on a refusal, so the field then holds
// whatever the rule left in numero, which starts empty.
void TF_digita_nf::vinculaComplementar(const PesquisaNf &pesquisa)
{
    if (!editando() || pesquisa.tipo.isEmpty())
        return;
    QString numero;
    const std::optional<RecusaNf> r = VinculaNFComplementar(db_, nota_, pesquisa, numero);
    edtNFComplementar->setText(numero);
    if (r)
        mostraRecusaNf(*r);
}

// Leaving the field unchanged must do nothing, so the comparison comes first: with "5" in the
// header, " 5 " is trimmed, found equal and returns before any message. A refused exchange puts
// the old code back. An unknown code stays in the field with the focus on it, while the header
// keeps the old one. Blank is stored as null.
void TF_digita_nf::dbeCodLstPrcExit()
{
    if (!editando())
        return;
    const QString codigo = dbeCodLstPrc->text().trimmed();
    if (codigo == nota_.cabecalho.value(u"COD_LSTPRC"_s).toString().trimmed())
        return;
    if (const std::optional<RecusaNf> r = RecusaTrocaListaPreco(nota_)) {
        mostraRecusaNf(*r);
        dbeCodLstPrc->setText(nota_.cabecalho.value(u"COD_LSTPRC"_s).toString().trimmed());
        return;
    }
    if (!codigo.isEmpty()) {
        db::Dataset lista(db_);
        if (!sales::ConsultaListaPreco(lista, empresa_, codigo)) {
            MensagemSistema(u"Código inválido"_s, u"I"_s);
            dbeCodLstPrc->setFocus();
            return;
        }
    }
    nota_.cabecalho.set(u"COD_LSTPRC"_s, codigo.isEmpty() ? QVariant() : QVariant(codigo));
}

// Fills the fields from nota_.cabecalho, for a stored invoice as well as one being keyed. It
// relies on setters that don't fire the clerk's signals, so a new field connected to textChanged
// or currentIndexChanged would write back during the refresh.
void TF_digita_nf::mostraCabecalho()
{
    const RegistroNf &c = nota_.cabecalho;
    // A null treatment reads as 0 here, which could match an entry of that code, so the next line
    // tests for null separately.
    const int trat = dbLckTratFisc->findData(c.value(u"COD_TRAT_FISC"_s).toInt());
    dbLckTratFisc->setCurrentIndex(c.value(u"COD_TRAT_FISC"_s).isNull() ? -1 : trat);
    dbcfo->setText(c.value(u"CFOP"_s).toString().trimmed());
    lblDescCfo->setText(db_.scalar(u"SELECT DESCRICAO FROM TCFO WHERE COD_EMP = ?"
                                   " AND COD_FISCAL = ?"_s,
                                   {empresa_, dbcfo->text()})
                            .toString()
                            .trimmed());
    dbcfoChange();
    // The destination shows when the header has one and the CFOP is a transfer; a branch left over
    // under another CFOP stays hidden.
    aplicaFilialDestino(!c.value(u"COD_FIL_DEST"_s).isNull() &&
                        ValidaCFOPTrans(db_, empresa_, c.value(u"CFOP"_s)));
    mostraParticipante();
    chkReceber->setChecked(c.value(u"RECEBER"_s).toString().trimmed() == u"S"_s);
    dbeCodLstPrc->setText(c.value(u"COD_LSTPRC"_s).toString().trimmed());
    edtNFComplementar->clear();
    const QVariant frete = c.value(u"FRETE_CONTA"_s);
    // setChecked doesn't emit clicked, so HabilitaTransporte doesn't run and the stored carrier
    // and freight mode aren't overwritten by showing them. "Sem Frete" is shown by the box, so the
    // list is left with no selection.
    chkSemFrete->setChecked(!frete.isNull() && frete.toInt() == FreteSemFrete);
    wwcbbModalidadeFrete->setCurrentIndex(frete.isNull() || frete.toInt() == FreteSemFrete
                                              ? -1
                                              : wwcbbModalidadeFrete->findData(frete));
    mostraTransportadora();
    const auto texto = [&c](const QString &coluna) {
        return c.value(coluna).isNull() ? QString() : c.value(coluna).toString().trimmed();
    };
    dbmObs->setText(texto(u"OBS"_s));
    DBEditQTD->setText(texto(u"QTD"_s));
    dbeEspecie->setText(texto(u"ESPECIE"_s));
    dbeMarca->setText(texto(u"MARCA"_s));
    dbeNumero->setText(texto(u"NUMERO"_s));
    // Null shows blank and a weight of 0 shows its zeros, so the clerk can tell a weight not given
    // from one that is zero.
    dbePesoBruto->setText(c.value(u"PESO_BRUTO"_s).isNull()
                              ? QString()
                              : formatFloat(u"0.000"_s, c.value(u"PESO_BRUTO"_s).toDouble()));
    dbePesoLiq->setText(c.value(u"PESO_LIQ"_s).isNull()
                            ? QString()
                            : formatFloat(u"0.000"_s, c.value(u"PESO_LIQ"_s).toDouble()));
    chkSemFrete->setEnabled(editando());
    // Undoes the disabling by DBEdit6Click. In an alteration the code can then be seen and copied
    // but not changed.
    DBEdit6->setEnabled(true);
    DBEdit6->setReadOnly(nota_.EmAlteracao);
}

// Returning true swallows the event; every other path ends in the base class, so the watched
// widget still handles it. The mouse press and the focus events are just observed.
bool TF_digita_nf::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && watched == DBEdit6) {
        DBEdit6Click();
    } else if (event->type() == QEvent::FocusIn && watched == dbrazao) {
        dbrazaoEnter();
    } else if (event->type() == QEvent::FocusIn && watched == DBEdit37) {
        // Entering the product opens a line while keying.
        if (linhaAberta_ <= 0 && (editando() || pedidoInclusao_))
            DBEdit37Enter();
    } else if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        const bool ctrlDelete =
            k->key() == Qt::Key_Delete && (k->modifiers() & Qt::ControlModifier);
        if (ctrlDelete && watched == dblckFilDestino && editando()) {
            nota_.cabecalho.set(u"COD_FIL_DEST"_s, QVariant());
            dblckFilDestino->setCurrentIndex(-1);
            return true;
        }
        if (ctrlDelete && watched == lcbtransp && editando()) {
            defineTransportadora(0);
            return true;
        }
        // Arrows and a lone Shift carry no text and pass. A key with text may change the list, so
        // the item still being keyed is dropped first and the refusal is judged on the lines that
        // remain; when refused, the key doesn't reach the field.
        if (watched == dbeCodLstPrc && editando() && !k->text().isEmpty()) {
            if (linhaAberta_ > 0)
                abandonaLinha();
            if (const std::optional<RecusaNf> r = RecusaTrocaListaPreco(nota_)) {
                mostraRecusaNf(*r);
                return true;
            }
        }
        // Escape ends the item keying. The line is dropped before the totals are redone, so they
        // don't count it. The focus goes on to the carrier, or to "Sem Frete" when the carrier
        // list is disabled or hidden and couldn't take it.
        if (watched == DBEdit37 && k->key() == Qt::Key_Escape && editando()) {
            abandonaLinha();
            totaisDaNota();
            if (lcbtransp->isVisible() && lcbtransp->isEnabled())
                lcbtransp->setFocus();
            else
                chkSemFrete->setFocus();
            return true;
        }
        // Enter is swallowed here, so the field emits neither returnPressed nor editingFinished
        // for it.
        if (watched == edtFP && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tarvo::invoicing
