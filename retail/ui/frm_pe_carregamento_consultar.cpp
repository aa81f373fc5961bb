// The loading window's consultation page.

#include "retail/ui/frm_pe_carregamento.h"

#include "framework/core/locale_brasil.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "retail/conferencia_carregamento.h"
#include "retail/encerramento_carregamento.h"
#include "retail/pesquisa_carregamento.h"
#include "retail/tdm_pronta_entrega.h"
#include "retail/ui/entrada_produto_pe.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::retail {

using namespace Qt::StringLiterals;

namespace {

// Builds an empty read-only grid in which a click selects a whole row. The order of colunas is a
// contract: linha fills cells by position, so adding or moving a heading in montaConsultar means
// changing the matching value list in ConsultarCarregamento.
QTableWidget *gradeConsulta(const QStringList &colunas, QWidget *parent)
{
    auto *t = new QTableWidget(0, int(colunas.size()), parent);
    t->setHorizontalHeaderLabels(colunas);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

// Wraps a widget in a titled group. The content is reparented to the group, so the parent a grid
// was built with is only temporary, and hiding the returned group hides the title and the grid
// together.
QGroupBox *grupoCom(const QString &titulo, QWidget *conteudo, QWidget *parent)
{
    auto *g = new QGroupBox(titulo, parent);
    auto *l = new QVBoxLayout(g);
    l->setContentsMargins(4, 4, 4, 4);
    conteudo->setParent(g);
    l->addWidget(conteudo);
    return g;
}

// Blank text for null and for a numeric zero, so a document that was not generated shows an empty
// cell instead of 0. The zero test skips strings: the text "0" stays "0". Any other type that does
// not convert to an integer, such as a date, also comes out blank, so dates are formatted by the
// callers.
QString texto(const QVariant &v)
{
    return v.isNull() || (v.typeId() != QMetaType::QString && v.toInt() == 0)
               ? QString()
               : v.toString().trimmed();
}

// Appends one row at the bottom, one cell per value from the left. Alignment is decided from the
// text alone: "1.234,500" or "-2,000" fits the pattern and goes to the right, while a code such as
// "1234" stays on the left.
void linha(QTableWidget &t, const QStringList &valores)
{
    const int r = t.rowCount();
    t.insertRow(r);
    // Quantities (three decimals) are right-aligned.
    static const QRegularExpression quantidade(u"^-?[0-9.]+,[0-9]{3}$"_s);
    for (int c = 0; c < valores.size(); ++c) {
        auto *item = new QTableWidgetItem(valores[c]);
        if (quantidade.match(valores[c]).hasMatch())
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        t.setItem(r, c, item);
    }
}

// The three decimals are what linha recognises as a quantity; with another precision the cells
// would lose their right alignment. Unlike texto, a zero is shown, as "0,000".
QString qtd(double v)
{
    return localeBrasil().toString(v, 'f', 3);
}

// Gives "user - dd/MM/yyyy hh:mm:ss". The user decides whether the event happened: without one the
// result is empty, and the label keeps only its caption.
QString auditoria(const QVariant &usuario, const QVariant &quando)
{
    if (usuario.toString().trimmed().isEmpty())
        return QString();
    return usuario.toString().trimmed() + u" - "_s +
           quando.toDateTime().toString(u"dd/MM/yyyy hh:mm:ss"_s);
}

} // namespace

// Builds the page, with its two tabs, and registers it as a wizard step. The grids stay empty
// here; ConsultarCarregamento fills them. The next target reads pgFim when it is asked for, not
// now, so the end page may be added after this one.
void TfrmPECarregamento::montaConsultar()
{
    auto *pagina = new QWidget;
    auto *lp = new QVBoxLayout(pagina);
    auto *topo = new QHBoxLayout;
    topo->addWidget(new QLabel(u"Carregamento"_s, pagina));
    edtConsulta = new QLineEdit(pagina);
    edtConsulta->setObjectName(u"edtConsulta"_s);
    // Read-only because the number only comes from the load search or from the cancellation page;
    // typing here would not load anything.
    edtConsulta->setReadOnly(true);
    edtConsulta->setMaximumWidth(120);
    topo->addWidget(edtConsulta);
    btnPesqCarregto = new QPushButton(u"Pesquisar"_s, pagina);
    btnPesqCarregto->setObjectName(u"btnPesqCarregto"_s);
    // In a dialog an auto-default button can be pressed by Enter, which here would open the search
    // unasked.
    btnPesqCarregto->setAutoDefault(false);
    topo->addWidget(btnPesqCarregto);
    lblConsultaCabecalho = new QLabel(pagina);
    topo->addWidget(lblConsultaCabecalho, 1);
    lp->addLayout(topo);
    connect(btnPesqCarregto, &QPushButton::clicked, this,
            &TfrmPECarregamento::actPesqCarregtoConsultarExecute);
    pgcConsultar = new QTabWidget(pagina);
    auto *carga = new QWidget;
    auto *lc = new QVBoxLayout(carga);
    auto *doctos = new QHBoxLayout;
    tblConsDoctosCD = gradeConsulta({u"Filial"_s, u"Pedido de Venda "_s, u"Nota Fiscal"_s,
                                     u"Série"_s, u"Chave de Acesso NFe"_s, u"Romaneio"_s},
                                    carga);
    tblConsDoctosPE = gradeConsulta({u"Lançamento de Entrada"_s, u"Documento "_s}, carga);
    doctos->addWidget(grupoCom(u"Documentos gerados - Filial CD"_s, tblConsDoctosCD, carga), 3);
    doctos->addWidget(grupoCom(u"Documentos gerados - Filial PE"_s, tblConsDoctosPE, carga), 1);
    lc->addLayout(doctos, 1);
    auto *grades = new QHBoxLayout;
    tblConsPreVenda = gradeConsulta({u"Pedido"_s, u"Cliente"_s, u"Código"_s, u"Descrição"_s,
                                     u"Unid"_s, u"Qtd Solic"_s, u"Qtd Conf"_s},
                                    carga);
    // Kept in a member, unlike the other groups, because ConsultarCarregamento hides it for a load
    // without a linked batch.
    grpConsPreVenda = grupoCom(u"Pedidos Pré-Venda"_s, tblConsPreVenda, carga);
    tblConsProdutos =
        gradeConsulta({u"Código"_s, u"Descrição"_s, u"Unid"_s, u"Quantidade"_s}, carga);
    grades->addWidget(grpConsPreVenda, 1);
    grades->addWidget(grupoCom(u"Produtos da Pronta Entrega"_s, tblConsProdutos, carga), 1);
    lc->addLayout(grades, 2);
    auto *auditorias = new QHBoxLayout;
    lblConsAuditoria = new QLabel(carga);
    lblConsAuditoriaCanc = new QLabel(carga);
    auditorias->addWidget(lblConsAuditoria);
    auditorias->addSpacing(30);
    auditorias->addWidget(lblConsAuditoriaCanc);
    auditorias->addStretch();
    btnVoltarCancelamentoCar = new QPushButton(u"Voltar para o cancelamento"_s, carga);
    auditorias->addWidget(btnVoltarCancelamentoCar);
    lc->addLayout(auditorias);
    pgcConsultar->addTab(carga, u"Carregamento"_s);
    auto *enc = new QWidget;
    auto *le = new QVBoxLayout(enc);
    auto *doctosEnc = new QHBoxLayout;
    tblEncDoctosPE = gradeConsulta({u"Pedido de Venda "_s, u"Nota Fiscal"_s, u"Série"_s,
                                    u"Chave de Acesso NFe"_s},
                                   enc);
    tblEncDoctosCD =
        gradeConsulta({u"Lançamento de Entrada"_s, u"Documento "_s, u"Filial"_s}, enc);
    tblEncNovo = gradeConsulta({u"Código"_s, u"Data"_s, u"Situação"_s}, enc);
    doctosEnc->addWidget(grupoCom(u"Documentos gerados - Filial PE"_s, tblEncDoctosPE, enc), 3);
    doctosEnc->addWidget(grupoCom(u"Documentos gerados - Filial CD"_s, tblEncDoctosCD, enc), 2);
    doctosEnc->addWidget(grupoCom(u"Novo carregamento gerado"_s, tblEncNovo, enc), 2);
    le->addLayout(doctosEnc, 1);
    tblEncProdutos = gradeConsulta({u"Código"_s, u"Descrição"_s, u"Qtd Carregada"_s,
                                    u"Qtd Vendida"_s, u"Qtd Conferida"_s,
                                    u"Qtd Retorno Estoque"_s, u"Qtd Veículo"_s,
                                    u"Motivo Divergência"_s, u"Usuário"_s},
                                   enc);
    tblEncProdutos->setObjectName(u"tblEncProdutos"_s);
    le->addWidget(grupoCom(u"Produtos conferidos "_s, tblEncProdutos, enc), 2);
    // Legend for the colour ConsultarCarregamento gives the rows that have a divergence reason.
    auto *nota = new QLabel(u"* Itens em Vermelho: conferidos com divergência"_s, enc);
    nota->setStyleSheet(u"color: red;"_s);
    le->addWidget(nota);
    auto *auditoriaEnc = new QHBoxLayout;
    lblEncAuditoria = new QLabel(enc);
    auditoriaEnc->addWidget(lblEncAuditoria);
    auditoriaEnc->addStretch();
    btnVoltarCancelamentoEnc = new QPushButton(u"Voltar para o cancelamento"_s, enc);
    auditoriaEnc->addWidget(btnVoltarCancelamentoEnc);
    le->addLayout(auditoriaEnc);
    // Both start hidden, since a consultation entered from the start page has no cancellation to
    // return to; cxbtnConsultarDetalhesClick shows them.
    for (QPushButton *b : {btnVoltarCancelamentoCar, btnVoltarCancelamentoEnc}) {
        b->setAutoDefault(false);
        b->hide();
        connect(b, &QPushButton::clicked, this,
                &TfrmPECarregamento::cxbtnVoltarCancelamentoClick);
    }
    pgcConsultar->addTab(enc, u"Encerramento"_s);
    lp->addWidget(pgcConsultar, 1);
    pgConsultar = addStep(u"Consultar"_s, u"Consultar"_s, u"Consulte carregamentos gerados"_s,
                          pagina);
    // Runs as the page is entered, so consultaDoCancelamento_ must already be set when goTo is
    // called. Each visit starts on the first tab, whatever was open before.
    setEnterHook(pgConsultar, [this](Direction) {
        pgcConsultar->setCurrentIndex(0);
        // From the cancellation page the load is the one chosen there.
        if (!consultaDoCancelamento_)
            actPesqCarregtoConsultarExecute();
    });
    // Also when opened from the cancellation page.
    setNextTarget(pgConsultar, [this] { return pgFim; });
}

void TfrmPECarregamento::actPesqCarregtoConsultarExecute()
{
    const int carga = PesquisaCarregamento()(db_, this);
    edtConsulta->setText(carga > 0 ? QString::number(carga) : QString());
    // Called for 0 too: giving up the search then empties the page instead of leaving the previous
    // load's data under a blank number.
    ConsultarCarregamento(carga);
}

// Empties the page, looks the load up within the company, then fills the loading tab and the
// closing tab. The number field, the search button and the way back are left to the callers, which
// set them according to where the consultation came from.
bool TfrmPECarregamento::ConsultarCarregamento(int idCarregto)
{
    // Cleared before the lookup, so that an early return leaves no rows of another load and a
    // second consultation does not append to the first.
    for (QTableWidget *t : {tblConsDoctosCD, tblConsDoctosPE, tblConsPreVenda, tblConsProdutos,
                            tblEncDoctosPE, tblEncDoctosCD, tblEncProdutos, tblEncNovo})
        t->setRowCount(0);
    lblConsultaCabecalho->clear();
    lblConsAuditoria->clear();
    lblConsAuditoriaCanc->clear();
    lblEncAuditoria->clear();
    const FiltroCarregamento f{.por = PesquisaPor::Codigo, .codigo = QString::number(idCarregto)};
    // Zero or a negative number never reaches the search; it takes the same path as a number that
    // is not found.
    const db::RowSet carga =
        idCarregto > 0 ? PesquisarCarregamentos(db_, empresa_, f) : db::RowSet{};
    if (carga.size() == 0)
        return false;
    lblConsultaCabecalho->setText(
        u"Filial: %1   Data: %2   Situação: %3"_s
            .arg(carga.value(0, u"FILIAL"_s).toString(),
                 carga.value(0, u"DATA"_s).toDateTime().date().toString(u"dd/MM/yyyy"_s),
                 carga.value(0, u"STATUS_DESC"_s).toString()));
    // One document row feeds both grids: the order, invoice and shipment go to the CD side, the
    // entry posting to the PE side. "Documento" on the PE side is the load's own number, not a
    // column of the row.
    const db::RowSet e = DocumentosCarregamento(db_, empresa_, idCarregto, u"E"_s);
    for (qsizetype i = 0; i < e.size(); ++i) {
        linha(*tblConsDoctosCD,
              {texto(e.value(i, u"COD_DIV_PED"_s)), texto(e.value(i, u"COD_PED"_s)),
               texto(e.value(i, u"NF"_s)), texto(e.value(i, u"SERIE"_s)),
               texto(e.value(i, u"NFE_CHAVEACESSO"_s)), texto(e.value(i, u"COD_ROM"_s))});
        linha(*tblConsDoctosPE,
              {texto(e.value(i, u"COD_LANC_MOVIM"_s)), QString::number(idCarregto)});
    }
    // MIN always returns one row, with NULL when no batch is linked, and toInt turns that into 0.
    // With batches 12 and 15 linked, only 12 is shown.
    const int lote = db_.scalar(u"SELECT MIN(COD_LOTE) FROM PE_CARREGTO_LOTE_PRE_VENDA WHERE "
                                "COD_EMP = ? AND ID_CARREGTO = ?"_s,
                                {empresa_, idCarregto})
                         .toInt();
    grpConsPreVenda->setVisible(lote > 0);
    const db::RowSet itens =
        lote > 0 ? PRC_ERP_CONS_PRE_VENDA_ITENS(db_, empresa_, lote) : db::RowSet{};
    for (qsizetype i = 0; i < itens.size(); ++i)
        linha(*tblConsPreVenda,
              {texto(itens.value(i, u"COD_PED"_s)), texto(itens.value(i, u"RAZAO_SOCIAL"_s)),
               texto(itens.value(i, u"COD_PROD"_s)), texto(itens.value(i, u"DESCRICAO"_s)),
               texto(itens.value(i, u"UNID"_s)), qtd(itens.value(i, u"QTD"_s).toDouble()),
               qtd(itens.value(i, u"QTDCONF_FAT"_s).toDouble())});
    // The company test on the product is in the ON clause, not in the WHERE: a counted product
    // missing from CE_PRODUTOS still appears, with an empty description.
    QSqlQuery p = db_.exec(u"SELECT C.COD_PROD, P.DESCRICAO, C.UNID, C.QTD, C.USUARIO, C.TIPO_ER "
                           "FROM PE_CARREGTO_CONF_PRODUTOS C LEFT JOIN CE_PRODUTOS P ON "
                           "P.COD_EMP = ? AND P.COD_PROD = C.COD_PROD WHERE C.ID_CARREGTO = ? "
                           "ORDER BY C.COD_PROD"_s,
                           {empresa_, idCarregto});
    // Product code to the user who counted it at the closing. It also tells further down whether
    // there was a count at all. If a product has several "R" rows, the last one read gives the
    // user.
    QHash<int, QString> contadoPor;
    while (p.next()) {
        // The table holds both counts. "R" rows belong to the closing and must not be listed among
        // the loaded products; all other types are.
        if (p.value(5).toString().trimmed() == u"R"_s) {
            contadoPor.insert(p.value(0).toInt(), p.value(4).toString().trimmed());
            continue;
        }
        linha(*tblConsProdutos, {p.value(0).toString(), p.value(1).toString().trimmed(),
                                 p.value(2).toString().trimmed(), qtd(p.value(3).toDouble())});
    }
    QSqlQuery a = db_.exec(u"SELECT USUARIO_CAD, DATAHORA_CAD, USUARIO_CANC, DATAHORA_CANC, "
                           "USUARIO_ENC, DATAHORA_ENC FROM PE_CARREGAMENTO WHERE COD_EMP = ? AND "
                           "ID_CARREGTO = ?"_s,
                           {empresa_, idCarregto});
    // The columns are read in pairs of user and time, in the order of the SELECT. Without a row
    // the three labels stay empty, captions included.
    if (a.next()) {
        lblConsAuditoria->setText(u"Auditoria Cadastro: "_s + auditoria(a.value(0), a.value(1)));
        lblConsAuditoriaCanc->setText(u"Auditoria Cancelamento: "_s +
                                      auditoria(a.value(2), a.value(3)));
        lblEncAuditoria->setText(u"Auditoria Encerramento: "_s +
                                 auditoria(a.value(4), a.value(5)));
    }
    // The closing's side: its documents, its count and the load it opened.
    const db::RowSet r = DocumentosCarregamento(db_, empresa_, idCarregto, u"R"_s);
    // Here the sides are reversed from the loading: the order and invoice go to the PE grid and
    // the entry posting to the CD grid, with the branch of that entry.
    for (qsizetype i = 0; i < r.size(); ++i) {
        linha(*tblEncDoctosPE,
              {texto(r.value(i, u"COD_PED"_s)), texto(r.value(i, u"NF"_s)),
               texto(r.value(i, u"SERIE"_s)), texto(r.value(i, u"NFE_CHAVEACESSO"_s))});
        linha(*tblEncDoctosCD,
              {texto(r.value(i, u"COD_LANC_MOVIM"_s)), QString::number(idCarregto),
               texto(r.value(i, u"COD_DIV_LANC_MOVIM"_s))});
    }
    // Without any "R" row the closing has not been counted, so the check is not run and the grid
    // stays empty.
    if (!contadoPor.isEmpty()) {
        for (const ConferenciaEncerramento &c :
             VerificaConferenciaEncerramento(db_, empresa_, idCarregto).linhas) {
            linha(*tblEncProdutos,
                  {QString::number(c.COD_PROD), c.DESCRICAO, qtd(c.QTD_CARREGTO),
                   qtd(c.QTD_VENDIDA), qtd(c.QTD), qtd(c.QTD_ESTOQUE), qtd(c.QTD_VEICULO),
                   c.MOTIVO_DIVERGENCIA, contadoPor.value(c.COD_PROD)});
            // The reason text alone marks a divergence; the quantities are not compared again
            // here.
            if (c.MOTIVO_DIVERGENCIA.isEmpty())
                continue;
            // linha has just appended this product, so it is the last row. Each of the nine
            // columns needs a value in the list above, because item() returns null for a cell
            // never filled.
            const int l = tblEncProdutos->rowCount() - 1;
            for (int col = 0; col < tblEncProdutos->columnCount(); ++col)
                tblEncProdutos->item(l, col)->setForeground(Qt::red);
        }
    }
    // Finds the loads that name this one as their origin, which is how the closing's new load is
    // reached from the old one.
    QSqlQuery n = db_.exec(u"SELECT ID_CARREGTO, DATA, STATUS FROM PE_CARREGAMENTO WHERE COD_EMP "
                           "= ? AND ID_CARREGTO_ORIGINAL = ? ORDER BY ID_CARREGTO"_s,
                           {empresa_, idCarregto});
    while (n.next())
        linha(*tblEncNovo, {n.value(0).toString(),
                            n.value(1).toDateTime().date().toString(u"dd/MM/yyyy"_s),
                            TdmProntaEntrega::DescricaoStatus(n.value(2).toString().trimmed())});
    // True means the load was found, even if it has no documents, products or closing yet.
    return true;
}

// Opens the consultation from the cancellation page without the load search. The order matters:
// refresh the chosen load, put the page back on the route, enter it, fill it, and only then adjust
// the buttons, which depend on the status.
void TfrmPECarregamento::cxbtnConsultarDetalhesClick()
{
    QString status;
    int carga = cargaSelecionada();
    if (carga <= 0) {
        MensagemSistema(u"Informe um carregamento antes de continuar!"_s, u"I"_s);
        btnPesquisar->setFocus();
        return;
    }
    // Its status as it is now: the cancellation may have run since it was chosen.
    mostraCargaCancelar(carga);
    // Read again after the refresh, this time with the status, so that the number and the status
    // come from the same reading of the grid.
    carga = cargaSelecionada(&status);
    // The step has to be on the route before goTo can enter it; cxbtnVoltarCancelamentoClick takes
    // it off again.
    setSkipped(pgConsultar, false);
    consultaDoCancelamento_ = true;
    const bool foi = goTo(pgConsultar, false);
    // The flag only covers the entry, during which the enter hook reads it. It is lowered before
    // the result is tested, so a refused move does not suppress the search on a later visit from
    // the start page.
    consultaDoCancelamento_ = false;
    if (!foi)
        return;
    ConsultarCarregamento(carga);
    // A cancelled load shows who cancelled it; any other offers the way back instead.
    const bool cancelado = status == u"C"_s;
    // With status "C" the two buttons are hidden and the cancellation audit shows; with "A", for
    // example, it is the other way round.
    for (QPushButton *b : {btnVoltarCancelamentoCar, btnVoltarCancelamentoEnc})
        b->setVisible(!cancelado);
    lblConsAuditoriaCanc->setVisible(cancelado);
    // actPesqCarregtoConsultarExecute normally writes this number, but it did not run on this
    // path. The search button is hidden so that the consultation stays on the load chosen for
    // cancellation.
    edtConsulta->setText(QString::number(carga));
    btnPesqCarregto->hide();
}

// Undoes what cxbtnConsultarDetalhesClick changed on the shared page, so that a later consultation
// from the start page finds the search button and the cancellation audit visible and no way back.
void TfrmPECarregamento::cxbtnVoltarCancelamentoClick()
{
    for (QPushButton *b : {btnVoltarCancelamentoCar, btnVoltarCancelamentoEnc})
        b->hide();
    btnPesqCarregto->show();
    lblConsAuditoriaCanc->show();
    // The page is left first and only then marked as skipped, so the step being taken off the
    // route is no longer the one on display.
    goTo(pgCancelar, false);
    setSkipped(pgConsultar, true);
}

} // namespace tarvo::retail
