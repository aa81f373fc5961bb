#include "nfe/liberacao_nf_run.h"

#include "framework/app/rights.h"
#include "framework/core/messages.h"
#include "framework/db/customer_key.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/index_lead.h"
#include "framework/db/row_lock.h"
#include "framework/db/row_set.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "invoicing/livro_saida.h"
#include "invoicing/nfe_step_check.h"
#include "invoicing/nota_por_numero.h"
#include "invoicing/numeracao_nf.h"
#include "invoicing/tax_transparency.h"
#include "nfe/liberacao_nf.h"
#include "nfe/liberacao_nf_devolucao.h"
#include "nfe/liberacao_nf_estoque.h"
#include "nfe/liberacao_nf_falha.h"
#include "nfe/liberacao_nf_formulario.h"
#include "nfe/liberacao_nf_textos.h"
#include "nfe/liberacao_nf_titulos.h"
#include "stock/average_cost_period.h"

#include <array>

namespace tarvo::nfe {

using namespace Qt::StringLiterals;

namespace {

// The first row of the query as upper-case column names; empty when there is none.
QVariantMap liberacaoLinha(db::Database &db, const QString &sql, const QVariantList &valores)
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

QString liberacaoTexto(const QVariantMap &linha, const char *coluna)
{
    return linha.value(QLatin1String(coluna)).toString().trimmed();
}

QDate liberacaoData(const QVariant &valor)
{
    if (valor.isNull())
        return {};
    const QDate d = valor.toDate();
    return d.isValid() ? d : valor.toDateTime().date();
}

// Runs one of the run's own writes; a database failure becomes the three-line message.
template <class Escrita> void liberacaoEscreve(const QString &texto, Escrita &&escrita)
{
    try {
        escrita();
    } catch (const FalhaLiberacaoNF &) {
        throw;
    } catch (const Error &e) {
        throw FalhaDeExcecaoLiberacaoNF(texto, e);
    }
}

} // namespace

void LeDadosNotaNF(NotaEmLiberacao &nota)
{
    db::Database &db = *nota.db;
    const QVariantMap &l = nota.lancamento;
    // The branch's state, for the fiscal clock, comes with the CFOP row.
    nota.cfop = liberacaoLinha(db,
                               u"SELECT T.*, (SELECT UF FROM TDIVISAO WHERE COD_EMP = ? AND"
                               " COD_DIV = ?) AS TARVO_UF_FILIAL FROM TCFO T WHERE T.COD_EMP = ?"
                               " AND T.COD_FISCAL = ?"_s,
                               {nota.empresa, nota.filial, nota.empresa,
                                liberacaoTexto(l, "CFOP")});
    nota.ufFilial = nota.cfop.take(u"TARVO_UF_FILIAL"_s).toString().trimmed();
    nota.foraEstado = liberacaoTexto(nota.cfop, "FORA_ESTADO") == QLatin1String("S");
    nota.fornecedor = l.value(u"CPG"_s).toInt() == 99;
    QVariant cidade;
    if (nota.fornecedor) {
        nota.destinatario =
            liberacaoLinha(db, u"SELECT * FROM TFORNECEDOR WHERE COD_EMP = ? AND COD_FORN = ?"_s,
                           {nota.empresa, l.value(u"COD_CLI"_s)});
    } else {
        nota.destinatario =
            liberacaoLinha(db, u"SELECT * FROM TCLIENTES WHERE "_s + db::customerByKey(db),
                           {nota.empresa, l.value(u"COD_CLI"_s)});
    }
    cidade = nota.destinatario.value(u"CIDADE"_s);
    nota.cidade = liberacaoLinha(db, u"SELECT * FROM TCIDADES WHERE COD_EMP = ? AND COD_CID = ?"_s,
                                 {nota.empresa, cidade});
    nota.transportadora =
        liberacaoLinha(db, u"SELECT * FROM NF_TRANSP WHERE COD_EMP = ? AND COD_TRANSP = ?"_s,
                       {nota.empresa, l.value(u"COD_TRANSP"_s)});
    QSqlQuery q = db.exec(u"SELECT * FROM NF_FATURA WHERE COD_EMP = ? AND COD_DIV = ? AND"
                          " COD_LANC = ? ORDER BY PARCELA"_s,
                          {nota.empresa, nota.filial, nota.codLanc});
    nota.parcelas = db::RowSet::fromQuery(q);
}

void AtualizaPedidosNotaNF(NotaEmLiberacao &nota)
{
    db::Database &db = *nota.db;
    liberacaoEscreve(u"Erro ao atualizar pedido : "_s, [&] {
        QList<QVariant> pedidos;
        if (nota.pedidosLidosDe == nota.codLanc && nota.codLanc != 0) {
            pedidos = nota.pedidosNota; // the release's finalised check has just read them
        } else {
            QSqlQuery q = db.exec(u"SELECT COD_PED FROM NF_PEDIDO WHERE COD_EMP = ? AND"
                                  " COD_DIV = ? AND COD_LANC = ? ORDER BY COD_PED"_s,
                                  {nota.empresa, nota.filial, nota.codLanc});
            while (q.next())
                pedidos << q.value(0);
        }
        const bool receber = liberacaoTexto(nota.lancamento, "RECEBER") == QLatin1String("S");
        // By the order's number, the company an expression (see pedidosNaoFinalizados).
        const QString atualizaPedido = u"UPDATE PV_PEDIDO SET NF = ?, SERIE = ?, COD_FIL_NF = ?"
                                       " WHERE "_s +
                                       db::columnLeadingNoIndex(db, u"COD_EMP"_s) +
                                       u" = ? AND COD_PED = ?"_s;
        for (const QVariant &pedido : std::as_const(pedidos)) {
            db.write(atualizaPedido,
                     {nota.numero, nota.serie, nota.filial, nota.empresa, pedido});
            if (!receber) {
                db.write(u"UPDATE CR_TITULO SET NF = ? WHERE COD_EMP = ? AND TITULO = ?"
                         " AND TIPO = 'PD'"_s,
                         {nota.numero, nota.empresa, pedido});
            } else {
                db.write(u"DELETE FROM CR_PARCELAS WHERE COD_EMP = ? AND TITULO = ?"
                         " AND TIPO = 'PD'"_s,
                         {nota.empresa, pedido});
                db.write(u"DELETE FROM CR_TITULO WHERE COD_EMP = ? AND TITULO = ?"
                         " AND TIPO = 'PD'"_s,
                         {nota.empresa, pedido});
            }
        }
    });
}

namespace {

// Step 14: the header, and the transparency sentence after the whole observation: the run's
// copy of the locked row holds it as the fiscal texts left it.
void atualizaCabecalhoNota(NotaEmLiberacao &nota)
{
    db::Database &db = *nota.db;
    liberacaoEscreve(u"Erro ao atualizar lanc. : "_s, [&] {
        // The issuer's wall clock, whatever zone this machine or the server runs in.
        const QDateTime emissaoHora(nota.emissao, db::DataHoraFiscal(db, nota.ufFilial).time());
        QVariantList valores{nota.numero,
                             QDateTime(nota.emissao, QTime(0, 0)),
                             QDateTime(nota.saida, QTime(0, 0)),
                             emissaoHora,
                             nota.serie,
                             liberacaoTexto(nota.configuracao, "ESPECIE")};
        const double tributos = nota.lancamento.value(u"TOT_TRIB_LEI_TRANSP"_s).toDouble();
        QString obs;
        if (tributos > 0) {
            obs = nota.lancamento.value(u"OBS"_s).toString() +
                  invoicing::TextoTributosLeiTransparencia(
                      tributos, nota.lancamento.value(u"VR_NF"_s).toDouble(),
                      invoicing::FontePropriaLeiTransparencia(db, nota.empresa));
            valores << obs;
        }
        valores << nota.empresa << nota.filial << nota.codLanc;
        db.write(u"UPDATE NF_LANC SET NF = ?, FLAG = 'I', DT_EMISSAO = ?, DT_SAIDA = ?,"
                 " DT_HR_EMISSAO = ?, SERIE = ?, ESPECIE_NF = ?, NFE_SITUACAO = '0'"_s +
                     (tributos > 0 ? u", OBS = ?"_s : QString()) + u" WHERE "_s +
                     invoicing::CondicaoNotaPorChave(db),
                 valores);
        if (tributos > 0)
            nota.lancamento.insert(u"OBS"_s, obs);
    });
}

// Step 16: the counter keeps the number just given.
void atualizaContadorNota(NotaEmLiberacao &nota)
{
    db::Database &db = *nota.db;
    liberacaoEscreve(u"Erro ao atualizar configurações : "_s, [&] {
        nota.reserva.numero = nota.numero;
        invoicing::GravaNumeroNF(db, nota.reserva);
    });
}

// Liberada: numbered and written. Pulada: left for a later run (its note shown after the
// commit). Recusada: rolled back, its refusal shown, the run goes on. Parada: rolled back, its
// message shown, the run stops.
enum class DesfechoNotaLiberacao { Liberada, Pulada, Recusada, Parada };

// The orders of the invoice (its own and, segregated, the branch's shares) as a sub-select of
// COD_PED with six values: company, branch and launch, twice.
const QString kPedidosDaNota =
    u"SELECT COD_PED FROM NF_PEDIDO WHERE COD_EMP = ? AND COD_DIV = ? AND COD_LANC = ?"
    " UNION SELECT COD_PED FROM NF_SEGREGACAO WHERE COD_EMP = ? AND COD_DIV_NF = ?"
    " AND COD_LANC = ?"_s;

// Every order of the invoice must still be finalised: the invoice is numbered for orders that
// stay invoiced. The invoice's orders are held until its transaction ends, so a cancellation or
// reopening on another desk waits and then finds the invoice. The refusal names each order that
// is not; empty when all are.
QString pedidosNaoFinalizados(NotaEmLiberacao &nota)
{
    db::Database &db = *nota.db;
    const QVariantList chave{nota.empresa, nota.filial, nota.codLanc,
                             nota.empresa, nota.filial, nota.codLanc};
    QVariantList valores{nota.empresa};
    valores << chave;
    // Their states as the lock finds them, by their whole keys: the orders joined to the
    // invoice's list of them instead, a database never analysed reads the company's orders
    // again for each of them. By the order's number, the company an expression on PostgreSQL:
    // never analysed, an index led by the company ties with the key and bounds the company alone.
    // The title's commission and discount are taken from the same rows.
    QHash<qint64, QVariant> situacoes;
    QHash<qint64, invoicing::PedidoNotaNF> lidos;
    QSqlQuery estados = db::lockRows(
        db,
        u"SELECT SITUACAO, "_s + QLatin1String(invoicing::kColunasPedidoNotaNF) +
            u" FROM PV_PEDIDO WHERE "_s + db::columnLeadingNoIndex(db, u"COD_EMP"_s) +
            u" = ? AND COD_PED IN ("_s + kPedidosDaNota + u")"_s,
        valores);
    while (estados.next()) {
        const qint64 codigo = estados.value(1).toLongLong();
        situacoes.insert(codigo, estados.value(0));
        lidos.insert(codigo, invoicing::PedidoNotaNFDaLinha(estados, 1));
    }
    // Every order, the invoice's own (PROPRIO 1) first: they are the ones the release numbers.
    QSqlQuery q = db.exec(
        u"SELECT N.COD_PED, N.PROPRIO FROM (SELECT COD_PED, 1 AS PROPRIO FROM"
        " NF_PEDIDO WHERE COD_EMP = ? AND COD_DIV = ? AND COD_LANC = ? UNION SELECT COD_PED,"
        " 0 AS PROPRIO FROM NF_SEGREGACAO WHERE COD_EMP = ? AND COD_DIV_NF = ? AND COD_LANC = ?)"
        " N ORDER BY N.COD_PED, N.PROPRIO DESC"_s,
        chave);
    QList<QVariant> codigos;
    nota.pedidosNota.clear();
    nota.pedidosLidos.clear();
    while (q.next()) {
        const QVariant pedido = q.value(0);
        if (!codigos.isEmpty() && !codigos.constLast().isNull() && pedido == codigos.constLast())
            continue; // an order of the invoice's own and of a branch's share
        codigos << pedido;
        if (q.value(1).toInt() != 1)
            continue;
        nota.pedidosNota << pedido;
        if (const auto lido = lidos.constFind(pedido.toLongLong()); lido != lidos.constEnd())
            nota.pedidosLidos << *lido;
    }
    QStringList pedidos;
    for (const QVariant &pedido : std::as_const(codigos)) {
        const QVariant lida = pedido.isNull() ? QVariant() : situacoes.value(pedido.toLongLong());
        if (lida.toString() == QLatin1String("F"))
            continue;
        const QString situacao = lida.toString().trimmed();
        QString estado;
        if (lida.isNull())
            estado = u"não encontrado"_s;
        else if (situacao == u"C"_s)
            estado = u"cancelado"_s;
        else
            estado = u"não finalizado (situação "_s + situacao + u")"_s;
        pedidos << u"pedido "_s + pedido.toString() + u" "_s + estado;
    }
    nota.pedidosLidosDe = nota.codLanc;
    if (pedidos.isEmpty())
        return {};
    return u"O lançamento "_s + QString::number(nota.codLanc) +
           u" não será liberado: "_s + pedidos.join(u", "_s) +
           u". Nenhum número de NF foi utilizado."_s;
}

// The rows the release reads and writes from, as LeDadosNotaNF and the treatment's read left
// them: the addressee, the CFOP, the fiscal treatment, the carrier when the invoice names one,
// and the instalments when it makes titles of an exit (the invoice writer makes them then). The
// refusal names what is missing; empty when nothing.
QString cadastrosAusentes(const NotaEmLiberacao &nota)
{
    const QVariantMap &l = nota.lancamento;
    const QVariant codCli = l.value(u"COD_CLI"_s);
    const QString cfop = liberacaoTexto(l, "CFOP");
    const QVariant tratamento = l.value(u"COD_TRAT_FISC"_s);
    const QVariant transportadora = l.value(u"COD_TRANSP"_s);
    QStringList faltas;
    if (nota.destinatario.isEmpty())
        faltas << (nota.fornecedor ? u"fornecedor "_s : u"cliente "_s) + codCli.toString();
    if (nota.cfop.isEmpty())
        faltas << u"CFOP "_s + (cfop.isEmpty() ? u"(em branco)"_s : cfop);
    if (nota.tratamento.isEmpty())
        faltas << u"tratamento fiscal "_s +
                      (tratamento.isNull() ? u"(em branco)"_s : tratamento.toString());
    if (!transportadora.isNull() && transportadora.toInt() > 0 && nota.transportadora.isEmpty())
        faltas << u"transportadora "_s + transportadora.toString();
    if (liberacaoTexto(l, "RECEBER") == QLatin1String("S") &&
        liberacaoTexto(nota.cfop, "EST") == QLatin1String("S") && nota.parcelas.isEmpty())
        faltas << u"parcelas da fatura"_s;
    if (faltas.isEmpty())
        return {};
    return u"O lançamento "_s + QString::number(nota.codLanc) +
           u" não será liberado, não encontrado(s): "_s + faltas.join(u", "_s) +
           u". Nenhum número de NF foi utilizado."_s;
}

} // namespace

QString MensagemProximaNFCadastrada(int numero, const QString &filialEntrada,
                                    const QString &serie)
{
    return u"Próxima NF a ser impressa: "_s + QString::number(numero) + u" para a Filial: "_s +
           filialEntrada.left(3) + u" Série: "_s + serie +
           u" já está cadastrada no sistema.\r"
           "O processo de impressão será abortado.\r"
           "Por favor tente novamente, se o erro persistir entre em contato com o Suporte "
           "Técnico"_s;
}

namespace {

// The branch's next number, under the lock the reservation took; the message of a number the
// branch already holds in the series, empty when it is free.
QString proximaNFCadastrada(NotaEmLiberacao &nota, const QString &filialEntrada,
                            const QString &serie)
{
    nota.configuracao = nota.reserva.configuracao;
    nota.numero = nota.reserva.numero;
    if (!invoicing::NumeroNFCadastrado(*nota.db, nota.reserva, serie))
        return {};
    return MensagemProximaNFCadastrada(nota.numero, filialEntrada, serie);
}

// One invoice inside its transaction; a throw leaves the rollback to the caller. The messages
// of a skip or a stop go to `aviso`, shown once the branch's counter is free again.
DesfechoNotaLiberacao liberaNota(NotaEmLiberacao &nota, const PedidoLiberacaoNF &pedido,
                                 FormularioNF &formulario, const PassosLiberacaoNF &passos,
                                 QString &aviso)
{
    db::Database &db = *nota.db;
    nota.estoqueTravado = false;
    nota.pedidosLidosDe = 0;
    nota.lancamentoTravadoDe = 0;
    const QString sqlLancamento =
        u"SELECT * FROM NF_LANC WHERE "_s + invoicing::CondicaoNotaPorChave(db);
    const QVariantList chave{nota.empresa, nota.filial, nota.codLanc};
    // The invoice's row, held until its transaction ends: a second workstation releasing or
    // printing it waits here, then finds it numbered. The order of every numbering road: the
    // invoice, its orders, its stock rows, then the branch's counter.
    {
        QSqlQuery linha = db::lockRows(db, sqlLancamento, chave);
        nota.lancamento.clear();
        const db::RowSet linhas = db::RowSet::fromQuery(linha);
        for (qsizetype c = 0; !linhas.isEmpty() && c < linhas.columns.size(); ++c)
            nota.lancamento.insert(linhas.columns[c], linhas.rows.first().value(c));
    }
    // Released meanwhile on another workstation.
    if (nota.lancamento.isEmpty() || nota.lancamento.value(u"NF"_s).toInt() != 0)
        return DesfechoNotaLiberacao::Pulada;
    nota.lancamentoTravadoDe = nota.codLanc;
    // Refused before anything is written or a number drawn.
    aviso = pedidosNaoFinalizados(nota);
    if (aviso.isEmpty()) {
        // The rows read besides the invoice (5. and 8.) need no number: read before the
        // branch's counter is held, and one missing refuses the invoice.
        nota.tratamento = liberacaoLinha(
            db, u"SELECT * FROM NF_TRAT_FISC WHERE COD_EMP = ? AND COD_TRAT_FISC = ?"_s,
            {nota.empresa, nota.lancamento.value(u"COD_TRAT_FISC"_s)});
        LeDadosNotaNF(nota);
        aviso = cadastrosAusentes(nota);
    }
    if (!aviso.isEmpty())
        return DesfechoNotaLiberacao::Recusada;
    // An item whose CFOP does not follow the invoice's destination stops the run before any
    // number is taken.
    nota.itensLidosDe = 0;
    nota.itensLidos.clear();
    aviso =
        invoicing::RecusaCFOPItensNF(db, nota.empresa, nota.filial, nota.codLanc,
                                     nota.lancamento.value(u"CFOP"_s).toString(), &nota.itensLidos);
    if (!aviso.isEmpty())
        return DesfechoNotaLiberacao::Parada;
    nota.itensLidosDe = nota.codLanc;

    // 1. Fiscal book values.
    nota.complementar = !liberacaoTexto(nota.lancamento, "NFE_CHAVEACESSO_NFCOMP").isEmpty();
    passos.livroSaida(nota);

    // 2. Exit date.
    const QDate saida = liberacaoData(nota.lancamento.value(u"DT_SAIDA"_s));
    if (saida.isValid() && saida < pedido.emissao) {
        aviso = u"Data de saída menor que data de emissão. Verifique o lançamento: "_s +
                QString::number(nota.codLanc) + u". Processo de geração continua."_s;
        return DesfechoNotaLiberacao::Pulada;
    }
    nota.saida = saida.isValid() ? saida : pedido.emissao;

    // The stock rows, then the number: the branch's counter is held only from here on.
    if (!nota.complementar)
        TravaEstoqueNotaNF(nota);
    liberacaoEscreve(u"Erro ao atualizar configurações : "_s, [&] {
        nota.reserva = invoicing::ReservaNumeroNF(db, nota.empresa, nota.filial, true);
    });

    // 3. and 4. Number and title checks, in one statement while the counter is held; told by
    // the run once the invoice's transaction is rolled back.
    nota.configuracao = nota.reserva.configuracao;
    nota.numero = nota.reserva.numero;
    const invoicing::NumeroNFOcupado ocupado =
        invoicing::NumeroNFOcupadoNaSerie(db, nota.reserva, pedido.serie);
    if (ocupado.porNota) {
        aviso = MensagemProximaNFCadastrada(nota.numero, pedido.filialEntrada, pedido.serie);
        return DesfechoNotaLiberacao::Parada;
    }
    if (ocupado.porTitulo) {
        aviso = invoicing::MensagemTituloNFExistente(nota.numero, nota.serie);
        return DesfechoNotaLiberacao::Parada;
    }

    // 6. to 11. Form, transfer entry, texts and titles.
    formulario.iniciaNota(nota);
    passos.entradaTransferencia(nota);
    passos.observacaoFiscal(nota);
    passos.itensEntradaTransferencia(nota);
    formulario.imprimeCorpo(nota);
    if (liberacaoTexto(nota.lancamento, "RECEBER") == QLatin1String("S")) {
        passos.titulos(nota);
        formulario.imprimeParcelas(nota);
    }
    nota.textoTotalAuxiliar = passos.textoTotalAuxiliar(nota);
    formulario.imprimeFechamento(nota);

    // 12. to 16. Orders, returned orders, header, counter.
    AtualizaPedidosNotaNF(nota);
    if (liberacaoTexto(nota.cfop, "HAB_DEV_TOTAL_NF") == QLatin1String("S"))
        passos.devolucao(nota);
    atualizaCabecalhoNota(nota);
    formulario.terminaNota(nota);
    atualizaContadorNota(nota);

    // 17. Stock: not for a complementary invoice, nor for a CFOP that moves none (the CFOP row
    // is there: the invoice was refused without it).
    if (!nota.complementar && liberacaoTexto(nota.cfop, "MOV_ESTOQUE") == QLatin1String("S"))
        passos.estoque(nota, u"1"_s);
    return DesfechoNotaLiberacao::Liberada;
}

} // namespace

PassosLiberacaoNF PassosLiberacaoNF::padrao()
{
    PassosLiberacaoNF p;
    // The book routine of the invoice, by its whole key (the routine's complementary mark and
    // treatment change nothing in the values).
    p.livroSaida = [](NotaEmLiberacao &nota) {
        const std::array<double, 5> total = invoicing::AtualizaLivroSaidaPorLanc(
            *nota.db, nota.empresa, nota.filial, nota.codLanc);
        // The header as the refresh left it, without reading the locked row back.
        static const char *const colunas[5] = {"VR_LV_CONTABIL", "VR_LV_BASE_CALC_ICMS",
                                               "VR_LV_ICMS", "VR_LV_ISENTAS", "VR_LV_OUTRAS"};
        QVariantMap &l = nota.lancamento;
        for (size_t c = 0; c < total.size(); ++c)
            l.insert(QLatin1String(colunas[c]), total[c]);
        l.insert(u"VR_LV_BASE_ICMS_ST"_s, l.value(u"B_ICMS_SUB"_s));
        l.insert(u"VR_LV_VR_ICMS_ST"_s, l.value(u"VR_ICMS_SUB"_s));
    };
    p.entradaTransferencia = &IncluiEntradaTransferencia;
    p.observacaoFiscal = &GravaObservacaoFiscalNF;
    p.itensEntradaTransferencia = &IncluiItensEntradaTransferencia;
    p.titulos = &GravaTitulosNF;
    p.textoTotalAuxiliar = &RetornaTextoTotalAuxiliar;
    p.devolucao = &CancelaPedidosDevolucaoNF;
    p.estoque = &MovimentaEstoqueNF;
    return p;
}

QString RotinaLiberacaoNF()
{
    return u"Enviar NFe para SEFAZ"_s;
}

bool ValidaProximaNF(NotaEmLiberacao &nota, const QString &filialEntrada, const QString &serie)
{
    QString mensagem;
    {
        db::Transaction tx(*nota.db);
        nota.reserva = invoicing::ReservaNumeroNF(*nota.db, nota.empresa, nota.filial, true);
        mensagem = proximaNFCadastrada(nota, filialEntrada, serie);
    }
    if (!mensagem.isEmpty())
        MensagemSistema(mensagem, u"E"_s);
    return !mensagem.isEmpty();
}

QStringList UsuariosPendentesNF(db::Database &db, int empresa, int filial)
{
    QSqlQuery q = db.exec(u"SELECT DISTINCT USER_CAD FROM NF_LANC WHERE COD_EMP = ? AND"
                          " COD_DIV = ? AND NF = 0 AND USER_CAD IS NOT NULL ORDER BY USER_CAD"_s,
                          {empresa, filial});
    QStringList usuarios;
    while (q.next()) {
        const QString u = q.value(0).toString().trimmed();
        if (!u.isEmpty() && !usuarios.contains(u))
            usuarios << u;
    }
    return usuarios;
}

namespace {

// After the form is closed, outside any transaction: a refused form print says why. The
// invoices were released, so it informs rather than alarms.
void avisaRecusaFormulario(const FormularioNF &formulario, ResultadoLiberacaoNF &resultado)
{
    const QString recusa = formulario.recusa();
    if (recusa.isEmpty())
        return;
    resultado.formularioRecusado = true;
    MensagemSistema(recusa, u"I"_s);
}

} // namespace

QString MensagemEmissaoMesFechado(const QString &apelido)
{
    return apelido.trimmed() +
           u", data de emissão com o custo médio FECHADO!\rOperação não permitida."_s;
}

ResultadoLiberacaoNF EmiteNotasServidorNFe(db::Database &db, const PedidoLiberacaoNF &pedido,
                                           FormularioNF &formulario,
                                           const PassosLiberacaoNF &passos)
{
    // The window's opening right is not the only guard.
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    app::exigeDireitoRotina(db, pedido.empresa, usuario.userCode, u"Nota Fiscal"_s,
                            RotinaLiberacaoNF(), app::Direito::Incluir);
    // Nor is its closed-month check: no invoice is numbered into a closed month.
    if (stock::PeriodoFechadoCustoMedio(db, pedido.empresa, pedido.filial, pedido.emissao.year(),
                                        pedido.emissao.month()))
        throw Error(MensagemEmissaoMesFechado(usuario.nickname));

    QString sql = u"SELECT COD_LANC FROM NF_LANC WHERE COD_EMP = ? AND COD_DIV = ? AND NF = 0"_s;
    QVariantList valores{pedido.empresa, pedido.filial};
    if (!pedido.usuarioCadastro.isEmpty()) {
        sql += u" AND TRIM(USER_CAD) = ?"_s;
        valores << pedido.usuarioCadastro.trimmed();
    }
    sql += u" ORDER BY COD_LANC"_s;
    QList<int> lancamentos;
    {
        QSqlQuery q = db.exec(sql, valores);
        while (q.next())
            lancamentos << q.value(0).toInt();
    }

    NotaEmLiberacao nota;
    nota.db = &db;
    nota.empresa = pedido.empresa;
    nota.filial = pedido.filial;
    nota.serie = pedido.serie.trimmed();
    nota.emissao = pedido.emissao;
    nota.crtFilial = pedido.crtFilial;
    nota.lancTransferencia = 0;

    ResultadoLiberacaoNF resultado;
    formulario.abre();
    for (const int codLanc : lancamentos) {
        nota.codLanc = codLanc;
        nota.numero = 0;
        nota.textoTotalAuxiliar.clear();
        DesfechoNotaLiberacao desfecho = DesfechoNotaLiberacao::Parada;
        QString aviso;
        // A box a step shows and goes on from (a title's discount that could not be read) waits,
        // in its order among the run's own, until this invoice's transaction has ended.
        MensagensAdiadas adiadas;
        try {
            db::Transaction tx(db);
            try {
                desfecho = liberaNota(nota, pedido, formulario, passos, aviso);
            } catch (const FalhaLiberacaoNF &) {
                throw;
            } catch (const db::DbError &e) {
                throw FalhaDeExcecaoLiberacaoNF(
                    u"Erro ao liberar o lançamento "_s + QString::number(codLanc) + u" : "_s, e);
            }
            if (desfecho == DesfechoNotaLiberacao::Recusada) {
                tx.rollback();
                formulario.descartaNota();
                MostraAvisosFormularioNF(formulario);
                MensagemSistema(aviso, u"E"_s);
                resultado.recusadas << codLanc;
                continue;
            }
            if (desfecho == DesfechoNotaLiberacao::Parada) {
                tx.rollback();
                formulario.descartaNota();
                MostraAvisosFormularioNF(formulario);
                if (!aviso.isEmpty())
                    MensagemSistema(aviso, u"E"_s);
                formulario.fecha(false);
                avisaRecusaFormulario(formulario, resultado);
                return resultado;
            }
            tx.commit();
        } catch (const FalhaLiberacaoNF &falha) {
            formulario.descartaNota();
            MostraAvisosFormularioNF(formulario);
            MensagemSistema(falha.message(), u"E"_s);
            formulario.fecha(false);
            avisaRecusaFormulario(formulario, resultado);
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
        formulario.confirmaNota();
        MostraAvisosFormularioNF(formulario);
        if (!aviso.isEmpty())
            MensagemSistema(aviso, u"I"_s);
        if (desfecho == DesfechoNotaLiberacao::Liberada) {
            ++resultado.liberadas;
            resultado.ultimoNumero = nota.numero;
        }
    }
    formulario.fecha(true);
    avisaRecusaFormulario(formulario, resultado);
    resultado.concluida = true;
    return resultado;
}

} // namespace tarvo::nfe
