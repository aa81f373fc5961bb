/*
 * Carries out the window's work: gathering instalments, entering payments, saving, showing a
 * settled batch and cancelling it. The datasets in rows_ hold the truth; handlers change them, run
 * CalcVlrPagoBaixa when a payment changes, and call exibeGrades to redraw both grids and totals.
 * Saving checks first, may stop to ask for a password, and then writes and resets. An instalment
 * already settled switches the window to display, which exibeBaixa_ marks and btnCancelarClick
 * ends. Grid row n stands for record n + 1, a link the delete handlers rely on.
 */
#include "receivables/ui/tf_bxcrp.h"

#include "framework/app/lookup_lists.h"
#include "framework/app/menu_catalogue.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/frm_ajuda.h"
#include "receivables/baixa_lote_romaneio.h"
#include "receivables/baixa_titulo_receber.h"
#include "receivables/cancela_baixa_receber.h"
#include "receivables/receivables_menu.h"
#include "receivables/settlement_work_rows.h"
#include "receivables/ui/ficha_liquidacao.h"
#include "receivables/ui/frm_titulo_aberto_cliente.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QTableWidget>

namespace tarvo::receivables {

namespace {

using namespace Qt::StringLiterals;

// For display alone: the totals are summed from the datasets and not from these texts.
QString dinheiroBx(double v)
{
    return formatFloat(u"#,##0.00"_s, v);
}

// A null date gives an empty cell. Otherwise the day comes first, so the fifth of March begins
// with 05/03.
QString dataBx(const QVariant &v)
{
    return v.isNull() ? QString() : db::toDate(v).toString(u"dd/MM/yyyy"_s);
}

// Rebuilds the grid from the dataset, with campos giving the column order and valores naming the
// fields shown as money. Rows are added in record order, which keeps grid row and record number in
// step. The dataset is left past its last record, so callers must position it again before editing
// or deleting.
void preencheGrade(QTableWidget *g, db::Dataset &d, const QStringList &campos,
                   const QStringList &valores)
{
    g->setRowCount(0);
    for (d.First(); !d.Eof(); d.Next()) {
        const int r = g->rowCount();
        g->insertRow(r);
        for (int c = 0; c < campos.size(); ++c) {
            const db::Field &f = d.FieldByName(campos[c]);
            QString texto = f.AsString();
            // A null amount stays blank instead of showing as zero. Dates are recognised by the
            // type of the value, so a new date field needs no entry in a list.
            if (valores.contains(campos[c]))
                texto = f.IsNull() ? QString() : dinheiroBx(f.AsFloat());
            else if (f.Value().metaType().id() == QMetaType::QDate ||
                     f.Value().metaType().id() == QMetaType::QDateTime)
                texto = dataBx(f.Value());
            g->setItem(r, c, new QTableWidgetItem(texto));
        }
    }
}

} // namespace

void TF_bxcrp::FormShow()
{
    Etitulo->setFocus();
}

// Both outputs are set even when the result is false, and some callers use them without testing
// it. Text that is not a number becomes 0. The title alone decides the result, so an empty
// instalment passes as 0.
bool TF_bxcrp::chaveDigitada(int &titulo, int &parcela) const
{
    titulo = Etitulo->text().trimmed().toInt();
    parcela = edtParcela->text().trimmed().toInt();
    return titulo > 0;
}

void TF_bxcrp::exibeGrades()
{
    // Filling cells emits itemChanged, which would queue each cell as if the clerk had typed it.
    // The block lasts until the method returns and so covers preparaEdicaoGrade as well.
    const QSignalBlocker bloqueio(DBGrid1);
    preencheGrade(DBGrid1, rows_->cds_TabTemp,
                  {u"Seq"_s, u"Titulo"_s, u"Parcela"_s, u"Tipo"_s, u"SERIE"_s, u"DataVenc"_s,
                   u"Desconto"_s, u"Juros"_s, u"DataPagto"_s, u"ValorDocto"_s, u"ValorPago"_s,
                   u"TIPOLIQ"_s, u"VR_SALDO"_s, u"DT_VENCTO_TRANSP"_s, u"Nome_Fantasia"_s,
                   u"Razao_Social"_s},
                  {u"Desconto"_s, u"Juros"_s, u"ValorDocto"_s, u"ValorPago"_s, u"VR_SALDO"_s});
    preparaEdicaoGrade();
    preencheGrade(dbgFormaPagto, rows_->cds_Exibir_Rec_Parc,
                  {u"Descricao"_s, u"Valor_Pago"_s, u"Dt_Pagto"_s, u"Dt_Movto"_s, u"CMC7"_s,
                   u"NOME_CHEQUE"_s, u"CPF_CNPJ_CHEQUE"_s, u"Usuario"_s},
                  {u"Valor_Pago"_s});
    // The document total adds the face values, without interest or discount, so the two totals may
    // differ: titles of 100 and 250 with payments of 200 and 140 show 350 against 340. With no
    // rows a total is blank, not zero.
    double docs = 0;
    db::Dataset &t = rows_->cds_TabTemp;
    for (t.First(); !t.Eof(); t.Next())
        docs += t.FieldByName(u"ValorDocto"_s).AsFloat();
    double rec = 0;
    db::Dataset &p = rows_->cds_Exibir_Rec_Parc;
    for (p.First(); !p.Eof(); p.Next())
        rec += p.FieldByName(u"Valor_Pago"_s).AsFloat();
    edtVlrDocto->setText(t.RecordCount() ? dinheiroBx(docs) : QString());
    edtVlrTotRec->setText(p.RecordCount() ? dinheiroBx(rec) : QString());
}

// Returns true when a boleto blocks the instalment, after starting its cancellation request. It
// does not look again afterwards, so the caller stops even if the boleto was cancelled meanwhile
// and the clerk adds the instalment anew.
bool TF_bxcrp::verificaBoleto(int titulo, int parcela, const QString &tipo,
                              const QString &serie, int filial)
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    const auto boleto = ConsultaBoletoParcela(*db_, db::currentCompany(), titulo, parcela, tipo,
                                              serie, filial);
    if (!boleto)
        return false;
    SolicitaCancelamentoBoleto(*db_, db::currentCompany(), user.userCode, *boleto,
                               [this](const BoletoParcela &b) {
                                   if (abreCancelamentoBoleto)
                                       abreCancelamentoBoleto(b.seuNumero);
                               });
    return true;
}

// The checks run from key to boleto to duplicate, and adicionaLinha reads the instalment only when
// they pass. The duplicate test compares title, type and instalment; series and branch take no
// part in it.
void TF_bxcrp::btnAdi_TituloClick()
{
    int titulo = 0, parcela = 0;
    if (!chaveDigitada(titulo, parcela)) {
        MensagemSistema(u"Informe o Título"_s, u"I"_s);
        Etitulo->setFocus();
        return;
    }
    if (verificaBoleto(titulo, parcela, Etipo->currentText().trimmed(),
                       edtSerie->text().trimmed(), codigoDe(dblcboxFil)))
        return;
    const QString tipo = Etipo->currentText().trimmed();
    db::Dataset &t = rows_->cds_TabTemp;
    if (t.Locate(u"Titulo;Tipo;Parcela"_s, {titulo, tipo, parcela})) {
        MensagemSistema(u"Não é permitido duplicar o pedido a ser baixado"_s, u"I"_s);
        Etitulo->setFocus();
        return;
    }
    adicionaLinha(titulo, parcela);
}

// Reads the instalment typed in the key fields and ends in one of three ways: a new work row, a
// message, or the display of its settlement. The simplified mode also returns to the customer's
// open titles when the instalment cannot be added.
void TF_bxcrp::adicionaLinha(int titulo, int parcela)
{
    const int company = db::currentCompany();
    const int filial = codigoDe(dblcboxFil);
    const QString tipo = Etipo->currentText().trimmed();
    const QString serie = edtSerie->text().trimmed();
    // The order follows the placeholders of both queries below. The second appends the instalment,
    // so its PARCELA condition has to stay last.
    const QVariantList chave{company, titulo, tipo, serie, filial};
    // A settlement driven by the cash entries brings its own payment and customer.
    const bool simplificada = Tag == 0 && BaixaSimplificada(*db_);
    QSqlQuery tit = db_->exec(u"SELECT OPERACAO, COD_CLI FROM CR_TITULO WHERE COD_EMP = ? AND"
                              " TITULO = ? AND TIPO = ? AND SERIE = ? AND COD_DIV = ?"_s,
                              chave);
    // A missing title is not reported here; it falls through to the second query, which finds
    // nothing either and gives the message. The flag keeps the two tests below from reading a row
    // that is not there.
    const bool achado = tit.next();
    if (achado && simplificada && clienteDiferente(tit.value(1).toInt())) {
        MensagemSistema(u"Codigo do cliente diferente do selecionado!"_s, u"E"_s);
        btnTit_Aberto_ClienteClick();
        return;
    }
    // A title of operation P is a forecast and must be made effective before it can be settled.
    // Declining leaves the work rows as they were.
    if (achado && tit.value(0).toString().trimmed() == u"P"_s) {
        if (!ConfirmacaoSistema(u"Titulo lançado como Previsão, deseja efetivá-lo para prosseguir"
                                " com a baixa?"_s))
            return;
        EfetivaTituloPrevisao(*db_, company, filial, titulo, tipo, serie);
    }
    QSqlQuery q = db_->exec(u"SELECT P.VR_PAR, P.DT_VECTO, P.DT_PAGTO, P.VR_PAGO, T.COD_CLI"
                            " FROM CR_PARCELAS P JOIN CR_TITULO T ON T.COD_EMP = P.COD_EMP AND"
                            " T.COD_DIV = P.COD_DIV AND T.TITULO = P.TITULO AND T.TIPO = P.TIPO"
                            " AND T.SERIE = P.SERIE WHERE P.COD_EMP = ? AND P.TITULO = ? AND"
                            " P.TIPO = ? AND P.SERIE = ? AND P.COD_DIV = ? AND P.PARCELA = ?"_s,
                            chave + QVariantList{parcela});
    db::Dataset &t = rows_->cds_TabTemp;
    // Also reached when the title exists but the instalment does not: for title 500 with
    // instalments 1 and 2, typing 3 passes the first query and stops here.
    if (!q.next()) {
        MensagemSistema(u"Titulo não encontrado"_s, u"I"_s);
        Etitulo->setFocus();
        if (simplificada)
            btnTit_Aberto_ClienteClick();
        return;
    }
    // Filled before the settled test, so that an instalment already paid also shows its value, due
    // date and customer.
    edtVlrPar->setText(dinheiroBx(q.value(0).toDouble()));
    edtVencto->setText(dataBx(q.value(1)));
    DBEdit1->setText(q.value(4).toString());
    DBEdit2->setText(
        app::NomeFantasiaCliente(*db_, company, q.value(4).toInt()).value_or(QString()).trimmed());
    // A payment date marks the instalment as settled. Its settlement is shown only when the grid
    // is empty, because loading a batch empties the work rows and would discard what was gathered.
    if (!q.value(2).isNull()) {
        if (t.RecordCount() > 0) {
            MensagemSistema(u"Titulo já baixado"_s, u"I"_s);
            Etitulo->setFocus();
            if (simplificada)
                btnTit_Aberto_ClienteClick();
        } else {
            exibeBaixado();
        }
        return;
    }
    // Takes the same shape as an instalment chosen in the open titles window, so both ways in
    // share AcrescentaLinhaBaixa.
    ParcelaAberta p;
    p.codFil = filial;
    p.titulo = titulo;
    p.tipo = tipo;
    p.serie = serie;
    p.parcela = parcela;
    p.vencimento = db::toDate(q.value(1));
    p.valor = q.value(0).toDouble();
    p.codCli = q.value(4).toInt();
    AcrescentaLinhaBaixa(*db_, company, *rows_, p);
    exibeGrades();
    Etitulo->setFocus();
    if (simplificada)
        linhaSimplificada();
}

// In ordinary mode this throws away the rows and payments gathered so far, before the dialog is
// even shown. The call returns when the dialog closes; the chosen instalments arrive through
// RecebeParcelasAbertas.
void TF_bxcrp::btnTit_Aberto_ClienteClick()
{
    // The simplified settlement keeps what was gathered while a customer is chosen.
    if (!BaixaSimplificada(*db_))
        btnCancelarClick();
    DBEdit1->clear();
    DBEdit2->clear();
    TfrmTitulo_Aberto_Cliente dialogo(*db_, this, this);
    dialogo.move(30, 30);
    dialogo.exec();
}

// Empties the title rows but not the payments. If the third of five chosen instalments has a
// boleto, the first two are added, the result is 2, and the fourth and fifth are not looked at.
int TF_bxcrp::RecebeParcelasAbertas(const QList<ParcelaAberta> &parcelas)
{
    rows_->cds_TabTemp.EmptyDataSet();
    int n = 0;
    for (const ParcelaAberta &p : parcelas) {
        if (verificaBoleto(p.titulo, p.parcela, p.tipo, p.serie, p.codFil))
            break;
        AcrescentaLinhaBaixa(*db_, db::currentCompany(), *rows_, p);
        ++n;
    }
    exibeGrades();
    // Displaying a settled batch disables these buttons, so they are enabled again for the new
    // rows.
    for (QWidget *w : std::initializer_list<QWidget *>{btnSalvar, btnExcluir, btnAdi_Titulo,
                                                        btnAdicionar})
        w->setEnabled(true);
    dbeValorRec->setFocus();
    return n;
}

// Validates title rows, value, form and date in that order, and stops at the first failure with
// nothing appended. A valid payment is posted to the work rows; the database is not written until
// the save.
void TF_bxcrp::btnAdicionarClick()
{
    if (rows_->cds_TabTemp.IsEmpty()) {
        MensagemSistema(u"Não há títulos adicionados na grade para serem modificados"_s, u"I"_s);
        return;
    }
    if (dbeValorRec->text().trimmed().isEmpty()) {
        MensagemSistema(u"Informe o valor recebido"_s, u"I"_s);
        dbeValorRec->setFocus();
        return;
    }
    // "1.234,56" as the clerk types it.
    const std::optional<double> lido = ValorDigitado(dbeValorRec->text());
    if (!lido) {
        MensagemSistema(u"Valor inválido"_s, u"I"_s);
        dbeValorRec->setFocus();
        return;
    }
    const double valor = *lido;
    // Null data belongs to the blank item at the top of the list; real forms carry their code.
    if (dblcboxFormaPagto->currentData().isNull()) {
        MensagemSistema(u"Informe  a forma de Pagamento"_s, u"I"_s);
        dblcboxFormaPagto->showPopup();
        return;
    }
    // Parsing rejects both an unfilled mask and an impossible day such as 31/02.
    const QDate data = QDate::fromString(dbeDataPagto->text(), u"dd/MM/yyyy"_s);
    if (!data.isValid()) {
        MensagemSistema(u"Informe a data de Pagamento"_s, u"I"_s);
        return;
    }
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    db::Dataset &p = rows_->cds_Exibir_Rec_Parc;
    p.Append();
    p.FieldByName(u"Cod_Fpg"_s).SetValue(dblcboxFormaPagto->currentData());
    p.FieldByName(u"Descricao"_s).SetValue(dblcboxFormaPagto->currentText());
    p.FieldByName(u"Lote"_s).SetValue(0);
    p.FieldByName(u"Valor_Pago"_s).SetValue(valor);
    p.FieldByName(u"Dt_Pagto"_s).SetValue(data);
    // The movement date comes from the database server, so a wrong clock on the workstation does
    // not matter; the payment date is the one typed.
    p.FieldByName(u"Dt_Movto"_s).SetValue(db_->serverDateTime().date());
    p.FieldByName(u"Usuario"_s).SetValue(user.nickname);
    gravaCheque(p);
    p.Post();
    // Must follow Post, so that the new payment counts in the spread, and come before exibeGrades,
    // so that the title rows are drawn with their new figures.
    CalcVlrPagoBaixa(*rows_);
    exibeGrades();
    // Form and date are kept for the next payment; the value has to be typed again.
    dbeValorRec->clear();
    habilitaCheque(false);
    dbeValorRec->setFocus();
}

void TF_bxcrp::btnExcluirClick()
{
    db::Dataset &p = rows_->cds_Exibir_Rec_Parc;
    const int linha = dbgFormaPagto->currentRow();
    if (p.IsEmpty()) {
        MensagemSistema(u"Não há títulos a serem excluído"_s, u"I"_s);
        return;
    }
    // Records count from 1 and grid rows from 0, so selected row 0 deletes record 1. Without a
    // selection the last payment goes: with three payments that is record 3.
    p.SetRecNo(linha >= 0 ? linha + 1 : p.RecordCount());
    p.Delete();
    // The remaining payments are spread over the titles again, or the rows would keep figures
    // based on the deleted one.
    CalcVlrPagoBaixa(*rows_);
    exibeGrades();
}

// Collects the cash link from the fields as they are now, which is why btnSalvarClick calls it
// afresh after the password is typed. Any parameter value other than S, null included, leaves the
// link optional.
VinculoCaixaBaixa TF_bxcrp::vinculo() const
{
    VinculoCaixaBaixa v;
    v.obrigatorio =
        db_->scalar(u"SELECT OBRIG_VINC_CXBC FROM CR_PARAMETROS"_s).toString().trimmed() == u"S"_s;
    v.portador = codigoDe(cbbPortador);
    // The counterpart counts while its list is on screen; otherwise 0 is sent. isVisible is false
    // for a hidden list and also for one inside a folded panel.
    v.contrapartida = cbbPortadorCP->isVisible() ? codigoDe(cbbPortadorCP) : 0;
    v.conta = cbbConta->currentData().toString();
    v.historico = edtHistorico->text();
    v.senha = edtSenha->text();
    return v;
}

// Tag 1: the settlement belongs to the cash entry the caller holds, with its holder, account and
// history.
bool TF_bxcrp::vinculoDoLancamento(VinculoCaixaBaixa &v) const
{
    // Replaces the mode, holder, counterpart, account and history collected by vinculo, and leaves
    // the password and the obligation as they were. When the entry is not found, v stays unchanged
    // and the save stops.
    QSqlQuery q = db_->exec(u"SELECT COD_PORT, COD_CTA, HISTORICO FROM CX_MOVIMENTO WHERE"
                            " COD_EMP = ? AND SEQ = ?"_s,
                            {db::currentCompany(), SeqLanctoBaixa});
    if (!q.next()) {
        MensagemSistema(u"Lançamento %1 do Caixa e Bancos não encontrado."_s.arg(SeqLanctoBaixa),
                        u"I"_s);
        return false;
    }
    v.modo = u"3"_s;
    v.portador = q.value(0).toInt();
    v.contrapartida = 0;
    v.conta = q.value(1).toString().trimmed();
    v.historico = q.value(2).toString().trimmed();
    return true;
}

// Serves the save button, the Ok beside the password and Enter in the password field. Nothing
// about a pending password is remembered here: the second pass repeats the whole check with the
// password now in the link.
void TF_bxcrp::btnSalvarClick()
{
    if (exibeBaixa_)
        return;
    VinculoCaixaBaixa v = vinculo();
    const VerificacaoBaixa r =
        VerificaBaixaTitulos(*db_, db::currentCompany(), *rows_, v, VerificacaoSenhasPortador());
    // The check stops here to ask for the password. The field is emptied so that a new request
    // does not start from the previous text. Only a save driven by a cash entry reports the
    // request to its caller.
    if (r == VerificacaoBaixa::PedeSenha) {
        edtSenha->clear();
        pnlIntegracaoCB->show();
        pnlSenha->show();
        edtSenha->setFocus();
        resultadoCaixa_.pedeSenha = Tag != 0;
        return;
    }
    // The short circuit makes the order matter: the cash entry is read after the check has
    // accepted the link, and its values then replace those of the window.
    if (r != VerificacaoBaixa::Aceita || (Tag == 1 && !vinculoDoLancamento(v)))
        return;
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    // On an Error the rows and fields stay as they are, so the clerk can correct them and save
    // again. Other exception types pass through to the caller.
    try {
        resultadoCaixa_.baixa =
            GravaBaixaTitulos(*db_, {db::currentCompany(), user.nickname, user.name}, *rows_, v);
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"E"_s);
        return;
    }
    // Recorded before the reset and the close, neither of which touches it, so the caller can
    // still read the outcome from UltimoResultadoCaixa.
    resultadoCaixa_.gravada = true;
    resultadoCaixa_.pedeSenha = false;
    MensagemSistema(u"Titulo baixado com sucesso"_s, u"I"_s);
    btnCancelarClick();
    // A driven save ends the window. Closing also leads to its deletion, hence the immediate
    // return.
    if (Tag != 0) {
        close();
        return;
    }
    if (BaixaSimplificada(*db_))
        btnTit_Aberto_ClienteClick();
}

// Brings the window back to an empty entry. The constructor, a finished save and a finished
// cancellation all end here, so a new field that carries state between settlements needs its reset
// in this method.
void TF_bxcrp::btnCancelarClick()
{
    rows_->Esvazia();
    exibeGrades();
    // Undoes what exibeBaixado disabled; without this the window would stay locked after a settled
    // instalment was displayed.
    for (QWidget *w : std::initializer_list<QWidget *>{Etitulo, Etipo, edtParcela, edtSerie,
                                                        btnAdi_Titulo, btnAdicionar, btnSalvar,
                                                        btnExcluir, cbbPortador, cbbConta,
                                                        cbbPortadorCP, edtHistorico})
        w->setEnabled(true);
    // The title, type, series, branch and payment date are left out of this list and keep their
    // values for the next entry.
    for (QLineEdit *e : {edtVlrDocto, edtVlrTotRec, edtVlrPar, edtVencto, edtHistorico, edtSenha,
                         dbeValorRec, dbeCmc7, DBEdit1, DBEdit2})
        e->clear();
    valorAutomatico_ = 0;
    exibeBaixa_ = false;
    // The full list has to be back before the loop below selects its first item, because refilling
    // clears the list.
    if (portadorReduzido_)
        preenchePortadores();
    // Instalment 1 is only a default for an empty field; a number already typed stays.
    if (edtParcela->text().isEmpty())
        edtParcela->setText(u"1"_s);
    for (QComboBox *c : {cbbPortador, cbbConta, cbbPortadorCP})
        c->setCurrentIndex(0);
    habilitaCheque(false);
    btnCancelarBaixa->hide();
    btnImp->hide();
    btnExcluirPagtoTit->setEnabled(true);
    pnlSenha->hide();
    Etitulo->setFocus();
}

// Tells the user whether the settlement may be cancelled, locks entry and loads the last batch.
// Title, instalment, type and series are locked because loading, printing and cancelling all read
// the key from those fields again.
void TF_bxcrp::exibeBaixado()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    const bool direito = TemDireitoCancelarBaixa(*db_, db::currentCompany(), user.userCode);
    MensagemSistema(direito ? u"Título/Lote já baixado! ATENÇÃO, Certifique-se de que não irá"
                              " estornar Título / Lote incorretamente!"_s
                            : u"Título/Lote já baixado! Seu Usuário não possui permissão para"
                              " realizar o estorno da baixa."_s,
                    u"I"_s);
    btnCancelarBaixa->setVisible(direito);
    for (QWidget *w : std::initializer_list<QWidget *>{btnAdi_Titulo, Etitulo, edtParcela, Etipo,
                                                        edtSerie, btnAdicionar, btnSalvar,
                                                        btnExcluir, btnExcluirPagtoTit})
        w->setEnabled(false);
    Exibir_Dados_Baixado(0);
    btnImp->show();
}

// Raises exibeBaixa_ before loading, which makes btnSalvarClick return at once. With lote 0 the
// highest batch of the typed instalment is taken: with batches 12 and 40 that is 40. Without any
// batch MAX is null, which becomes 0, and carregaLote falls back to the key.
void TF_bxcrp::Exibir_Dados_Baixado(int lote)
{
    exibeBaixa_ = true;
    int titulo = 0, parcela = 0;
    chaveDigitada(titulo, parcela);
    if (lote == 0)
        lote = db_->scalar(u"SELECT MAX(LOTE) FROM CR_RECEBIMENTO_PARCELAS WHERE COD_EMP = ? AND"
                           " TITULO = ? AND TIPO = ? AND PARCELA = ? AND COD_FIL = ? AND"
                           " SERIE = ?"_s,
                           {db::currentCompany(), titulo, Etipo->currentText().trimmed(), parcela,
                            codigoDe(dblcboxFil), edtSerie->text().trimmed()})
                   .toInt();
    carregaLote(lote, titulo, parcela);
    exibeGrades();
}

// Shows a whole batch, so one typed instalment brings the others settled with it: a batch of three
// gives three rows. Below 1 there is no batch, and just the typed instalment is read.
void TF_bxcrp::carregaLote(int lote, int titulo, int parcela)
{
    const int company = db::currentCompany();
    rows_->Esvazia();
    // The sixteen columns pair by position with the names in campos, so VR_PAR, the tenth, goes to
    // ValorDocto. A change to one list has to be made in the other, and in the loop bound of 16.
    const QString colunas =
        u"SELECT P.COD_DIV, P.TITULO, P.TIPO, P.SERIE, P.PARCELA, P.DT_VECTO, P.DESCONTO,"
        " P.JUROS, P.DT_PAGTO, P.VR_PAR, P.VR_PAGO, P.TIPOLIQ, P.VR_SALDO, P.DT_VENCTO_TRANSP,"
        " P.PARC_TRANSP, T.COD_CLI FROM CR_PARCELAS P JOIN CR_TITULO T ON"
        " T.COD_EMP = P.COD_EMP AND T.COD_DIV = P.COD_DIV AND T.TITULO = P.TITULO AND"
        " T.TIPO = P.TIPO AND T.SERIE = P.SERIE"_s;
    QSqlQuery q =
        lote < 1
            ? db_->exec(colunas + u" WHERE P.COD_EMP = ? AND P.TITULO = ? AND P.TIPO = ? AND"
                                  " P.PARCELA = ? AND P.COD_DIV = ? AND P.SERIE = ?"_s,
                        {company, titulo, Etipo->currentText().trimmed(), parcela,
                         codigoDe(dblcboxFil), edtSerie->text().trimmed()})
            : db_->exec(colunas + u" JOIN CR_RECEBIMENTO_PARCELAS R ON R.COD_EMP = P.COD_EMP AND"
                                  " R.COD_FIL = P.COD_DIV AND R.TITULO = P.TITULO AND"
                                  " R.TIPO = P.TIPO AND R.SERIE = P.SERIE AND"
                                  " R.PARCELA = P.PARCELA WHERE R.COD_EMP = ? AND R.LOTE = ?"
                                  " ORDER BY P.COD_DIV, P.TITULO, P.PARCELA"_s,
                        {company, lote});
    db::Dataset &t = rows_->cds_TabTemp;
    const char *campos[] = {"Cod_Fil",  "Titulo",    "Tipo",       "SERIE",     "Parcela",
                            "DataVenc", "Desconto",  "Juros",      "DataPagto", "ValorDocto",
                            "ValorPago", "TIPOLIQ",  "VR_SALDO",   "DT_VENCTO_TRANSP",
                            "PARC_TRANSP", "CodCli"};
    for (int seq = 1; q.next(); ++seq) {
        t.Append();
        t.FieldByName(u"Seq"_s).SetValue(seq);
        t.FieldByName(u"Cod_Emp"_s).SetValue(company);
        for (int i = 0; i < 16; ++i) {
            // Texts are trimmed because fixed-width columns come padded with blanks; numbers,
            // dates and nulls pass unchanged.
            const QVariant v = q.value(i);
            t.FieldByName(QString::fromLatin1(campos[i]))
                .SetValue(v.metaType().id() == QMetaType::QString ? QVariant(v.toString().trimmed())
                                                                  : v);
        }
        t.Post();
    }
    db::Dataset &p = rows_->cds_Exibir_Rec_Parc;
    // The left join keeps a payment whose form is not in PV_FPG; it appears without a description.
    // The nine columns pair by position with pagos, as above.
    q = db_->exec(u"SELECT F.DESCRICAO, G.VALOR_PAGO, G.DATA_PAGTO, G.DATA_MOVTO, G.CMC7,"
                  " G.NOME_CHEQUE, G.CPF_CNPJ_CHEQUE, G.USUARIO, G.COD_FPG FROM"
                  " CR_RECEBIMENTO_PAGTO G LEFT JOIN PV_FPG F ON F.COD_EMP = G.COD_EMP AND"
                  " F.COD_FPG = G.COD_FPG WHERE G.COD_EMP = ? AND G.LOTE = ? ORDER BY G.SEQ"_s,
                  {company, lote});
    const char *pagos[] = {"Descricao", "Valor_Pago", "Dt_Pagto",        "Dt_Movto", "CMC7",
                           "NOME_CHEQUE", "CPF_CNPJ_CHEQUE", "Usuario", "Cod_Fpg"};
    while (q.next()) {
        p.Append();
        for (int i = 0; i < 9; ++i)
            p.FieldByName(QString::fromLatin1(pagos[i])).SetValue(q.value(i));
        p.Post();
    }
    exibeCaixaDoLote(lote);
}

// Checks the right, asks for confirmation, asks for a reason when there is a batch, and hands the
// key to CancelaBaixaReceber. Every early return before that call leaves the settlement untouched.
void TF_bxcrp::btnCancelarBaixaClick()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    const int company = db::currentCompany();
    // A hidden button is not the only guard.
    if (!TemDireitoCancelarBaixa(*db_, company, user.userCode)) {
        MensagemSistema(u"Seu Usuário não possui permissão para realizar o estorno da baixa."_s,
                        u"I"_s);
        return;
    }
    if (!ConfirmacaoSistema(u"Cancela baixa ?"_s, u"N"_s))
        return;
    CancelamentoBaixa c;
    c.company = company;
    c.codFil = codigoDe(dblcboxFil);
    chaveDigitada(c.titulo, c.parcela);
    c.tipo = Etipo->currentText().trimmed();
    c.serie = edtSerie->text().trimmed();
    // An instalment settled without a batch has no row in this table, so MAX gives null, toInt
    // gives 0, and no reason is asked.
    const bool temLote =
        db_->scalar(u"SELECT MAX(LOTE) FROM CR_RECEBIMENTO_PARCELAS WHERE COD_EMP = ? AND"
                    " COD_FIL = ? AND TITULO = ? AND TIPO = ? AND SERIE = ? AND PARCELA = ?"_s,
                    {company, c.codFil, c.titulo, c.tipo, c.serie, c.parcela})
            .toInt() > 0;
    if (temLote) {
        c.justificativa = perguntaJustificativa ? perguntaJustificativa() : QString();
        c.usuario = user.name.trimmed();
        // At least 15 characters are required, not counting blanks at either end: "erro de baixa"
        // has 13 and is refused, "erro de digitação" has 17 and passes.
        if (c.justificativa.trimmed().size() < 15) {
            MensagemSistema(MensagemSemJustificativa(), u"I"_s);
            return;
        }
    }
    try {
        const ResultadoCancelamento r = CancelaBaixaReceber(*db_, c);
        for (const QString &aviso : r.avisos)
            MensagemSistema(aviso, u"I"_s);
    } catch (const BaixaNaoCancelada &e) {
        MensagemSistema(e.message(), u"I"_s);
        if (e.reiniciaEntrada())
            btnCancelarClick();
        return;
    }
    btnCancelarClick();
}

// Prints from the key fields and the database, not from the grid. The heading uses the corporate
// name when the company has no trade name, and the date is the server's.
void TF_bxcrp::btnImpClick()
{
    int titulo = 0, parcela = 0;
    chaveDigitada(titulo, parcela);
    db::TRyApplicationContextCompanyData empresa;
    db::TRyApplicationContext::GetCompanyData(empresa);
    report::ShowPreview(ImprimeFichaLiquidacao(*db_,
                                               {db::currentCompany(), titulo,
                                                Etipo->currentText().trimmed(), parcela,
                                                edtSerie->text().trimmed()},
                                               empresa.tradeName.isEmpty() ? empresa.corporateName
                                                                           : empresa.tradeName,
                                               db_->serverDateTime().date()),
                        u"Ficha de Liquidação (Contas a Receber)"_s, this);
}

// Reads the state from the button's own text before changing it: a plus sign opens the panel and
// becomes a minus.
void TF_bxcrp::btnIntegracaoCPClick()
{
    const bool abre = btnIntegracaoCP->text() == u"+"_s;
    btnIntegracaoCP->setText(abre ? u"-"_s : u"+"_s);
    pnlIntegracaoCB->setVisible(abre);
}

void TF_bxcrp::btnExcluirPagtoTitClick()
{
    db::Dataset &t = rows_->cds_TabTemp;
    // Ctrl+Delete reaches this method through an action that ignores the button's state, so a
    // disabled button is tested here. Otherwise a row of a displayed settlement could be removed
    // from the grid.
    if (!btnExcluirPagtoTit->isEnabled() || t.IsEmpty())
        return;
    if (!ConfirmacaoSistema(u"Deseja excluir este registro?"_s))
        return;
    const int linha = DBGrid1->currentRow();
    // Follows the same rule as the payments: the selected row plus one, or the last record when
    // none is selected.
    t.SetRecNo(linha >= 0 ? linha + 1 : t.RecordCount());
    t.Delete();
    // The spread is not run again here, as the clerk expects.
    exibeGrades();
}

// Adds up discount, interest and amount paid over all title rows, selected or not. Changes nothing
// but the dataset's position, which ends past the last record.
void TF_bxcrp::BitBtn2Click()
{
    double desconto = 0, juros = 0, pago = 0;
    db::Dataset &t = rows_->cds_TabTemp;
    for (t.First(); !t.Eof(); t.Next()) {
        desconto += t.FieldByName(u"Desconto"_s).AsFloat();
        juros += t.FieldByName(u"Juros"_s).AsFloat();
        pago += t.FieldByName(u"ValorPago"_s).AsFloat();
    }
    // Padding on the left to 15 characters gives the three amounts the same length, as the
    // underscores do for their captions.
    const auto valor = [](double v) { return dinheiroBx(v).rightJustified(15); };
    MensagemSistema(u"******* Totais Recebido *******\n"_s + u"Desconto_____: "_s +
                        valor(desconto) + u"\nJuros________: "_s + valor(juros) +
                        u"\nValor Recebido: "_s + valor(pago),
                    u"I"_s);
}

void TF_bxcrp::btnAjudaClick()
{
    TfrmTemplateAjuda::ShowHelp(this);
}

} // namespace tarvo::receivables
