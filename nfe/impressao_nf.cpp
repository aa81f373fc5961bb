/*
 * Prints a branch's invoices and, on a first print, numbers and posts them. ImprimeNotas checks
 * the right, lists the entries and walks them with one shared NotaEmLiberacao, which the steps
 * fill in turn: invoice row, fiscal treatment, exit date, then what the form needs. A first print
 * goes through imprimeENumera under row locks, and its outcome decides between commit and
 * rollback. A reprint goes through reimprime, which reads the same data but opens no transaction.
 * The form follows the database: a note is confirmed only after its commit and discarded after a
 * failure.
 */
#include "nfe/impressao_nf.h"

#include "framework/app/rights.h"
#include "framework/core/app_home.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/row_lock.h"
#include "framework/db/row_set.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "framework/report/raw_printer_list.h"
#include "invoicing/nota_por_numero.h"
#include "invoicing/numeracao_nf.h"
#include "nfe/liberacao_nf.h"
#include "nfe/liberacao_nf_estoque.h"
#include "nfe/liberacao_nf_falha.h"
#include "nfe/liberacao_nf_formulario.h"
#include "nfe/liberacao_nf_impressao.h"

#include <QDir>
#include <QFileInfo>

namespace tarvo::nfe {

using namespace Qt::StringLiterals;

namespace {

// Returns the first row as a map from column name to value, and an empty map when the query finds
// nothing. A missing key then reads as an invalid QVariant, that is 0 or empty text, so a caller
// that must tell "no row" from "zero" has to test isEmpty().
QVariantMap impressaoLinha(db::Database &db, const QString &sql, const QVariantList &valores)
{
    QSqlQuery q = db.exec(sql, valores);
    const db::RowSet linhas = db::RowSet::fromQuery(q);
    QVariantMap linha;
    if (linhas.isEmpty())
        return linha;
    for (qsizetype c = 0; c < linhas.columns.size(); ++c)
        linha.insert(linhas.columns[c], linhas.rows.first().value(c));
    return linha;
}

QString impressaoTexto(const QVariantMap &linha, const char *coluna)
{
    return linha.value(QLatin1String(coluna)).toString().trimmed();
}

// Runs one write and turns an Error into a release failure whose text starts with `texto`, so the
// user sees which step broke. A failure already worded for the run passes through as it is,
// without a second prefix.
template <class Escrita> void impressaoEscreve(const QString &texto, Escrita &&escrita)
{
    try {
        escrita();
    } catch (const FalhaLiberacaoNF &) {
        throw;
    } catch (const Error &e) {
        throw FalhaDeExcecaoLiberacaoNF(texto, e);
    }
}

// Impressa commits and counts. Pulada also commits, but nothing was posted and the counters stay.
// Parada rolls back and ends the run.
enum class DesfechoImpressao { Impressa, Pulada, Parada };

void leNota(NotaEmLiberacao &nota)
{
    nota.lancamento = impressaoLinha(
        *nota.db, u"SELECT * FROM NF_LANC WHERE "_s + invoicing::CondicaoNotaPorChave(*nota.db),
        {nota.empresa, nota.filial, nota.codLanc});
}

// Needs leNota first: the treatment code comes from the invoice row just read.
void leTratamento(NotaEmLiberacao &nota)
{
    nota.tratamento = impressaoLinha(
        *nota.db, u"SELECT * FROM NF_TRAT_FISC WHERE COD_EMP = ? AND COD_TRAT_FISC = ?"_s,
        {nota.empresa, nota.lancamento.value(u"COD_TRAT_FISC"_s)});
}

// The exit date keyed on the invoice wins; the typed emission date stands in only when DT_SAIDA
// holds no valid date.
QDate dataSaida(const NotaEmLiberacao &nota, const QDate &emissao)
{
    const QDate saida = db::toDate(nota.lancamento.value(u"DT_SAIDA"_s));
    return saida.isValid() ? saida : emissao;
}

QString mensagemTituloExistente(int numero, const QString &serie)
{
    return u"Não foi possível  gerar a NF. Já existe um titulo com o número %1 do tipo NF, com "
           "série %2. Favor verificar o módulo Financeiro antes de tentar novamente!"_s.arg(numero)
        .arg(serie);
}

// The reprint's total of the items marked when they were printed.
QString textoTotalAuxiliarReimpressao(const NotaEmLiberacao &nota)
{
    QSqlQuery q = nota.db->exec(
        u"SELECT COALESCE(VR_TOTAL, 0) FROM NF_LANC_ITEM WHERE COD_EMP = ? AND COD_DIV = ? AND"
        " COD_LANC = ? AND COALESCE(TOT_AUXILIAR, '') <> ''"_s,
        {nota.empresa, nota.filial, nota.codLanc});
    // Summed in whole cents so that adding many items gathers no binary fraction error: 10.10 and
    // 20.25 become 1010 + 2025 = 3035, printed from 30.35.
    qint64 centavos = 0;
    bool algum = false;
    while (q.next()) {
        algum = true;
        centavos += EmCentavos(q.value(0).toDouble());
    }
    // No marked item gives empty text, while marked items that add up to zero still give the line
    // with 0.00. The flag keeps these two cases apart.
    if (!algum)
        return {};
    return u" Lei 11.196/5 R$ "_s + formatFloat(u"#,###,##0.00"_s, double(centavos) / 100);
}

// The micro-enterprise credit the form printed, kept on the invoice.
void gravaCreditoICMSME(NotaEmLiberacao &nota)
{
    const CreditoMicroEmpresaNF credito = CalculaCreditoICMSME(nota, false);
    // When the form printed no credit, the invoice's two columns keep what they had.
    if (!credito.imprime)
        return;
    nota.db->write(u"UPDATE NF_LANC SET ALIQ_ICMS_ME = ?, VR_ICMS_ME = ? WHERE "_s +
                       invoicing::CondicaoNotaPorChave(*nota.db),
                   {credito.aliquota, credito.valor, nota.empresa, nota.filial, nota.codLanc});
}

// Stores the number, series, kind and dates, the dates at midnight. Once NF is no longer 0 the
// entry drops out of the next first print's list, and a workstation waiting on the row lock finds
// it numbered and skips it.
void marcaImpressa(NotaEmLiberacao &nota)
{
    impressaoEscreve(u"Erro ao atualizar lanc. : "_s, [&] {
        nota.db->write(u"UPDATE NF_LANC SET NF = ?, FLAG = 'I', DT_EMISSAO = ?, DT_SAIDA = ?,"
                       " SERIE = ?, ESPECIE_NF = ? WHERE "_s +
                           invoicing::CondicaoNotaPorChave(*nota.db),
                       {nota.numero, QDateTime(nota.emissao, QTime(0, 0)),
                        QDateTime(nota.saida, QTime(0, 0)), nota.serie,
                        impressaoTexto(nota.configuracao, "ESPECIE"), nota.empresa, nota.filial,
                        nota.codLanc});
    });
}

// One invoice of a print inside its transaction; a throw leaves the rollback to the caller.
DesfechoImpressao imprimeENumera(NotaEmLiberacao &nota, const PedidoImpressaoNF &pedido,
                                 FormularioNF &formulario, const PassosLiberacaoNF &passos,
                                 QString &aviso)
{
    db::Database &db = *nota.db;
    // The release's order: the invoice's row (a second workstation printing or releasing it
    // waits here, then finds it numbered), its stock rows, then the branch's counter, held until
    // the invoice's transaction ends; another workstation then counts on from this number.
    db::lockRows(db, u"SELECT NF FROM NF_LANC WHERE "_s + invoicing::CondicaoNotaPorChave(db),
                 {nota.empresa, nota.filial, nota.codLanc})
        .finish();
    TravaEstoqueNotaNF(nota);
    impressaoEscreve(u"Erro ao atualizar configurações : "_s, [&] {
        nota.reserva = invoicing::ReservaNumeroNF(db, nota.empresa, nota.filial);
    });
    // Read only after the locks are held: the list of entries was made earlier, and the row may
    // have changed or gone since then. An empty row is tested first because its missing NF would
    // also read as 0 and pass for an unnumbered invoice.
    leNota(nota);
    // Numbered meanwhile on another workstation.
    if (nota.lancamento.isEmpty() || nota.lancamento.value(u"NF"_s).toInt() != 0)
        return DesfechoImpressao::Pulada;
    // The configuration and the number both come from the locked reservation, so they belong
    // together. From here a stop must leave through Parada or a throw, so that the caller rolls
    // back.
    nota.configuracao = nota.reserva.configuracao;
    nota.numero = nota.reserva.numero;
    if (invoicing::NumeroNFCadastrado(db, nota.reserva, nota.serie)) {
        aviso = MensagemProximaNFCadastrada(nota.numero, pedido.filialEntrada, nota.serie);
        return DesfechoImpressao::Parada;
    }
    // A title of type NF with this number and series would clash with the one passos.titulos is
    // about to create, so the run stops before any line is printed. The scalar is null only when
    // no such title exists.
    if (!db.scalar(u"SELECT TITULO FROM CR_TITULO WHERE COD_EMP = ? AND COD_DIV = ? AND"
                   " TITULO = ? AND TRIM(SERIE) = ? AND TRIM(TIPO) = 'NF'"_s,
                   {nota.empresa, nota.filial, nota.numero, nota.serie})
             .isNull()) {
        aviso = mensagemTituloExistente(nota.numero, nota.serie);
        return DesfechoImpressao::Parada;
    }
    nota.saida = dataSaida(nota, pedido.emissao);
    leTratamento(nota);
    formulario.iniciaNota(nota);
    passos.entradaTransferencia(nota);
    LeDadosNotaNF(nota);
    passos.itensEntradaTransferencia(nota);
    formulario.imprimeCorpo(nota);
    // Only an invoice marked to receive has titles. They are created first, so that the
    // instalments are there when the form prints them.
    if (impressaoTexto(nota.lancamento, "RECEBER") == u"S"_s) {
        passos.titulos(nota);
        formulario.imprimeParcelas(nota);
    }
    // The closing part of the form reads this text from the note, so it must be set before
    // imprimeFechamento.
    nota.textoTotalAuxiliar = passos.textoTotalAuxiliar(nota);
    formulario.imprimeFechamento(nota);
    gravaCreditoICMSME(nota);
    AtualizaPedidosNotaNF(nota);
    marcaImpressa(nota);
    formulario.terminaNota(nota);
    // Stores the reserved number as the branch's last one. It shares the transaction with the
    // printed mark, so a failure in the stock step below undoes both and the number is free again.
    impressaoEscreve(u"Erro ao atualizar configurações : "_s, [&] {
        invoicing::GravaNumeroNF(db, nota.reserva);
    });
    passos.estoque(nota, u"1"_s);
    return DesfechoImpressao::Impressa;
}

// Follows the same form sequence as imprimeENumera but leaves out the posting steps: no lock, no
// titles, no order links, no mark, no stock. The number comes from the invoice and the
// configuration straight from NF_CFG_P, since nothing is reserved. Exceptions go to the caller,
// which discards the note.
void reimprime(NotaEmLiberacao &nota, const PedidoImpressaoNF &pedido, FormularioNF &formulario)
{
    leNota(nota);
    nota.numero = nota.lancamento.value(u"NF"_s).toInt();
    nota.configuracao = impressaoLinha(
        *nota.db, u"SELECT * FROM NF_CFG_P WHERE COD_EMP = ? AND COD_DIV = ?"_s,
        {nota.empresa, nota.filial});
    nota.saida = dataSaida(nota, pedido.emissao);
    leTratamento(nota);
    formulario.iniciaNota(nota);
    LeDadosNotaNF(nota);
    formulario.imprimeCorpo(nota);
    if (impressaoTexto(nota.lancamento, "RECEBER") == u"S"_s)
        formulario.imprimeParcelas(nota);
    nota.textoTotalAuxiliar = textoTotalAuxiliarReimpressao(nota);
    formulario.imprimeFechamento(nota);
    formulario.terminaNota(nota);
}

// Reads the whole list before the run starts, so marking invoices as printed cannot disturb the
// cursor. A reprint range of 100 to 102 gives the entries numbered 100, 101 and 102 of that
// series; a first print takes each entry of the branch whose NF is still 0.
QList<int> notasDaImpressao(db::Database &db, const PedidoImpressaoNF &pedido)
{
    QSqlQuery q =
        pedido.reimpressao
            ? db.exec(u"SELECT COD_LANC FROM NF_LANC WHERE COD_EMP = ? AND COD_DIV = ? AND"
                      " NF BETWEEN ? AND ? AND SERIE = ? ORDER BY NF, COD_LANC"_s,
                      {pedido.empresa, pedido.filial, pedido.nfInicial, pedido.nfFinal,
                       pedido.serie.trimmed()})
            : db.exec(u"SELECT COD_LANC FROM NF_LANC WHERE COD_EMP = ? AND COD_DIV = ? AND"
                      " NF = 0 ORDER BY COD_LANC"_s,
                      {pedido.empresa, pedido.filial});
    QList<int> lancamentos;
    while (q.next())
        lancamentos << q.value(0).toInt();
    return lancamentos;
}

// After the output is closed, outside any transaction.
void avisaRecusa(const FormularioNF &formulario)
{
    const QString recusa = formulario.recusa();
    if (!recusa.isEmpty())
        MensagemSistema(recusa, u"E"_s);
}

} // namespace

QString RotinaImpressaoNF()
{
    return u"Impressão de NF"_s;
}

// Tries the user's own setting first and falls back to the branch's printer when that is blank or
// absent. `filas` holds the print queues against which the name is resolved.
report::RawDestination DestinoImpressaoNF(db::Database &db, int empresa, int filial, int usuario,
                                          const QStringList &filas)
{
    QString caminho = db.scalar(u"SELECT CFG_PATHPRINTER_NF FROM TUSUARIOS WHERE"
                                " COD_EMPRESA = ? AND COD_USER = ?"_s,
                                {empresa, usuario})
                          .toString()
                          .trimmed();
    if (caminho.isEmpty())
        caminho = db.scalar(u"SELECT IMPRESSORA FROM NF_CFG_P WHERE COD_EMP = ? AND"
                            " COD_DIV = ?"_s,
                            {empresa, filial})
                      .toString()
                      .trimmed();
    const report::RawDestination destino = report::DestinoImpressoraTexto(caminho, filas);
    // Queues and devices are used as resolved. An empty setting is returned as it came too,
    // because there is no file name to move into the print folder.
    if (destino.kind != report::RawDestination::Kind::File || caminho.isEmpty())
        return destino;
    // A file is only ever one of the print folder's, whatever folder the setting names.
    const QString pasta = homePath(u"impressao"_s);
    QDir().mkpath(pasta);
    // Only the last part of the name is kept. Backslashes are turned first so that a Windows path
    // is split on any platform: C:\spool\nf.txt becomes C:/spool/nf.txt, and the file is nf.txt in
    // the print folder.
    return report::RawDestination::file(
        QDir(pasta).filePath(QFileInfo(QString(caminho).replace(u'\\', u'/')).fileName()));
}

std::unique_ptr<FormularioNF> CriaFormularioImpressaoNF(const report::RawDestination &destino,
                                                        bool reimpressao)
{
    OpcoesFormularioNF opcoes;
    opcoes.reimpressao = reimpressao;
    opcoes.inscricaoSubstituto = true;
    opcoes.horaSaidaNFe = true;
    opcoes.creditoMicroEmpresa = true;
    return std::make_unique<FormularioNFArquivo>(destino, opcoes);
}

ResultadoImpressaoNF ImprimeNotas(db::Database &db, const PedidoImpressaoNF &pedido,
                                  FormularioNF &formulario, const PassosLiberacaoNF &passos)
{
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    // A reprint asks for the right to alter, a first print for the right to insert. This comes
    // before any reading, and a missing right leaves as an exception, not as a result.
    app::exigeDireitoRotina(db, pedido.empresa, usuario.userCode, u"Nota Fiscal"_s,
                            RotinaImpressaoNF(),
                            pedido.reimpressao ? app::Direito::Alterar : app::Direito::Incluir);

    ResultadoImpressaoNF resultado;
    // Checked before the form is opened, so a refused branch produces no output; the result goes
    // back with concluida still false.
    const QString recusa = RecusaFormularioNF(impressaoLinha(
        db, u"SELECT * FROM NF_CFG_P WHERE COD_EMP = ? AND COD_DIV = ?"_s,
        {pedido.empresa, pedido.filial}));
    if (!recusa.isEmpty()) {
        MensagemSistema(recusa, u"E"_s);
        return resultado;
    }

    NotaEmLiberacao nota;
    nota.db = &db;
    nota.empresa = pedido.empresa;
    nota.filial = pedido.filial;
    nota.serie = pedido.serie.trimmed();
    nota.emissao = pedido.emissao;

    const QList<int> lancamentos = notasDaImpressao(db, pedido);
    formulario.abre();
    for (const int codLanc : lancamentos) {
        // The same note object serves the whole run, so what one invoice leaves behind is cleared
        // here. Otherwise a transfer entry or a closing text could pass to the next invoice.
        nota.codLanc = codLanc;
        nota.numero = 0;
        nota.textoTotalAuxiliar.clear();
        nota.lancTransferencia = 0;
        if (pedido.reimpressao) {
            try {
                reimprime(nota, pedido, formulario);
            } catch (...) {
                formulario.descartaNota();
                formulario.fecha(false);
                throw;
            }
            formulario.confirmaNota();
            MostraAvisosFormularioNF(formulario);
            ++resultado.impressas;
            resultado.ultimoNumero = nota.numero;
            continue;
        }
        DesfechoImpressao desfecho = DesfechoImpressao::Parada;
        QString aviso;
        // A box a step shows and goes on from (a title's discount that could not be read) waits,
        // in its order among the run's own, until this invoice's transaction has ended.
        MensagensAdiadas adiadas;
        try {
            // Declared inside the outer try so that a throw destroys it, and with it the locks,
            // before the handlers below close the form and show a box. The inner handlers only add
            // the entry's number to a database error.
            db::Transaction tx(db);
            try {
                desfecho = imprimeENumera(nota, pedido, formulario, passos, aviso);
            } catch (const FalhaLiberacaoNF &) {
                throw;
            } catch (const db::DbError &e) {
                throw FalhaDeExcecaoLiberacaoNF(
                    u"Erro ao imprimir o lançamento "_s + QString::number(codLanc) + u" : "_s, e);
            }
            // The rollback comes before the messages: a box can stay open for long, and the
            // branch's counter would stay locked for other workstations meanwhile.
            if (desfecho == DesfechoImpressao::Parada) {
                tx.rollback();
                formulario.descartaNota();
                formulario.fecha(false);
                MostraAvisosFormularioNF(formulario);
                if (!aviso.isEmpty())
                    MensagemSistema(aviso, u"E"_s);
                return resultado;
            }
            tx.commit();
        } catch (const FalhaLiberacaoNF &falha) {
            formulario.descartaNota();
            formulario.fecha(false);
            MostraAvisosFormularioNF(formulario);
            MensagemSistema(falha.message(), u"E"_s);
            return resultado;
        } catch (...) {
            formulario.descartaNota();
            try {
                formulario.fecha(false);
            } catch (const Error &) {
                // The failure that stopped the run is the one the window reports.
            }
            throw;
        }
        // Reached only after the commit, also for a skipped entry. If three entries are listed and
        // the second fails, the result holds impressas = 1, the first one's number and concluida =
        // false.
        formulario.confirmaNota();
        MostraAvisosFormularioNF(formulario);
        if (desfecho == DesfechoImpressao::Impressa) {
            ++resultado.impressas;
            resultado.ultimoNumero = nota.numero;
        }
    }
    formulario.fecha(true);
    avisaRecusa(formulario);
    // Also true when the list was empty: the run ended normally with impressas = 0.
    resultado.concluida = true;
    return resultado;
}

} // namespace tarvo::nfe
