#include "taxbooks/registro_1601.h"

#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/index_lead.h"
#include "framework/db/transaction.h"

#include <QSet>
#include <QSqlQuery>

#include <map>
#include <tuple>

namespace tarvo::taxbooks {

namespace {

QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

const QString kSistema = QStringLiteral("Obrigações Acessórias");
const QString kRotina = QStringLiteral("Processamento");

// One selection of the parcel list; `pedido` joins the order the title came from, and
// `tipoTitulo` ends a condition on the trimmed type.
// The month's parcels are read by their payment date, each one's title and settlement by its
// key. Bound by value, the company and the type passed through the joins to the title and the
// settlement, and a database never analysed read all of the company's invoice titles (by
// company and type) again for each parcel, the parcels too by company and type rather than by
// the date: so the company reaches those joins as an expression on PostgreSQL, and the type is
// trimmed. The payment form's small table keeps the bound company (fewer join orders to plan).
QString selecaoParcelas(const db::Database &db, const QString &tipoTitulo, const QString &pedido)
{
    const QString empresa = db::columnLeadingNoIndex(db, QStringLiteral("P.COD_EMP"));
    return QStringLiteral(
               "SELECT INS.RAZAO_SOCIAL AS INSTITUICAO, INS.ID AS INST,"
               " ITR.RAZAO_SOCIAL AS INTERMEDIARIO, ITR.ID AS INTER, RPA.COD_FIL, P.TITULO,"
               " P.SERIE, P.TIPO, P.VR_PAR, P.VR_PAGO, P.DT_VECTO, T.DATA, P.DT_PAGTO,"
               " RP.COD_FPG, P.PARCELA, RP.DATA_PAGTO AS DATA_PAGTO_LOTE"
               " FROM CR_PARCELAS P"
               " INNER JOIN CR_TITULO T ON T.COD_EMP = ") +
           empresa +
           QStringLiteral(" AND T.COD_DIV = P.COD_DIV"
                          " AND T.TITULO = P.TITULO AND T.TIPO = P.TIPO AND T.SERIE = P.SERIE"
                          " INNER JOIN CR_RECEBIMENTO_PARCELAS RPA ON RPA.COD_EMP = ") +
           empresa +
           QStringLiteral(
               " AND RPA.COD_FIL = P.COD_DIV AND RPA.TITULO = P.TITULO AND RPA.TIPO = P.TIPO"
               " AND RPA.SERIE = P.SERIE AND RPA.PARCELA = P.PARCELA"
               " INNER JOIN CR_RECEBIMENTO_PAGTO RP ON RP.COD_EMP = RPA.COD_EMP"
               " AND RP.LOTE = RPA.LOTE"
               " INNER JOIN PV_FPG FPG ON FPG.COD_EMP = P.COD_EMP AND FPG.COD_FPG = RP.COD_FPG"
               " INNER JOIN TINSTITUICAO_FINANCEIRA INS ON INS.ID = FPG.COD_INST_FINAN") +
           pedido +
           QStringLiteral(" LEFT JOIN VD_TIPOMOVTO TM ON TM.COD_EMP = PED.COD_EMP"
                          " AND TM.COD_TIPO_OP = PED.TIPO_MOVTO"
                          " LEFT JOIN VD_INTERMEDIARIOS_OPERACAO ITR ON ITR.ID = TM.COD_INTER"
                          " WHERE P.COD_EMP = ? AND P.SITUACAO = 'F' AND P.DT_PAGTO >= ?"
                          " AND P.DT_PAGTO < ? AND TRIM(P.TIPO) ") +
           tipoTitulo;
}

// An invoice title reaches its order through the invoice (its first order); any other title
// is numbered after the order itself. The invoice is read by its number's index, as
// invoicing::CondicaoNotaPorNumero reads it: with the company a plain column, never analysed
// PostgreSQL took the branch's numbers' index by the company alone and read all of its invoices
// for each title. The order is read by its number alone (PV_PEDIDO_PED) for the same reason:
// by its key it went through an index led by the company, with all of the company's orders
// for each title.
QString pedidoDaNota(const db::Database &db)
{
    return QStringLiteral(" LEFT JOIN NF_LANC NL ON NL.NF = P.TITULO AND 0 < NL.NF"
                          " AND NL.SERIE = P.SERIE AND NL.COD_DIV = P.COD_DIV AND ") +
           db::columnLeadingNoIndex(db, QStringLiteral("NL.COD_EMP")) +
           QStringLiteral(" = P.COD_EMP LEFT JOIN PV_PEDIDO PED ON ") +
           db::columnLeadingNoIndex(db, QStringLiteral("PED.COD_EMP")) +
           QStringLiteral(" = NL.COD_EMP AND PED.COD_PED ="
                          " (SELECT MIN(NP.COD_PED) FROM NF_PEDIDO NP WHERE NP.COD_EMP ="
                          " NL.COD_EMP AND NP.COD_DIV = NL.COD_DIV AND NP.COD_LANC = NL.COD_LANC)");
}

QString pedidoDoTitulo(const db::Database &db)
{
    return QStringLiteral(" LEFT JOIN PV_PEDIDO PED ON ") +
           db::columnLeadingNoIndex(db, QStringLiteral("PED.COD_EMP")) +
           QStringLiteral(" = P.COD_EMP AND ") +
           db::columnLeadingNoIndex(db, QStringLiteral("PED.COD_DIV")) +
           QStringLiteral(" = P.COD_DIV AND PED.COD_PED = P.TITULO");
}

QString textoTotal(const QVariant &value)
{
    if (value.isNull() || value.toString().trimmed().isEmpty())
        return QString();
    return QString::number(ArredondaValor(value.toDouble(), 2), 'f', 2);
}

QVariant valorTotal(const QVariant &value)
{
    if (value.isNull() || value.toString().trimmed().isEmpty())
        return QVariant();
    return ArredondaValor(value.toDouble(), 2);
}

// The key's participant codes are never null: a row without an intermediary keeps "".
QString codigo(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

QDateTime inicioDoDia(const QDate &date)
{
    return QDateTime(date, QTime(0, 0));
}

void exigeLinhasUnicas(const QList<Linha1601> &linhas)
{
    QSet<QString> vistos;
    for (const Linha1601 &l : linhas) {
        const QString chave =
            QString::number(l.codDiv) + QChar(0) + l.codPartIp + QChar(0) + l.codPartIt;
        if (vistos.contains(chave))
            throw Error(
                u8("A filial %1 tem mais de uma linha da instituição financeira %2 com "
                   "o intermediário %3. Deixe uma só linha para o par.")
                    .arg(l.codDiv)
                    .arg(l.codPartIp, l.codPartIt.isEmpty() ? u8("(nenhum)") : l.codPartIt));
        vistos.insert(chave);
    }
}

void gravaLinhas(db::Database &db, const Operador1601 &operador, const QList<Linha1601> &linhas)
{
    const QString insert = QStringLiteral(
        "INSERT INTO NF_1601 (COD_EMP, COD_DIV, MES_ANO, COD_PART_IP, COD_PART_IT, TOT_VS,"
        " TOT_ISS, TOT_OUTROS, USUARIO_PROC, DT_HR_PROD, EDITADO, COD_PART_IP_ORIG,"
        " COD_PART_IT_ORIG, TOT_VS_ORIG, TOT_ISS_ORIG, TOT_OUTROS_ORIG)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const Linha1601 &l : linhas)
        db.exec(insert,
                {operador.empresa, l.codDiv, l.mesAno, codigo(l.codPartIp), codigo(l.codPartIt),
                 valorTotal(l.totVs), valorTotal(l.totIss), valorTotal(l.totOutros),
                 operador.apelido, l.dtHrProd, l.editado, l.codPartIpOrig, l.codPartItOrig,
                 valorTotal(l.totVsOrig), valorTotal(l.totIssOrig), valorTotal(l.totOutrosOrig)});
}

void gravaAuditoria(db::Database &db, const Operador1601 &operador, const QString &mesAno,
                    const db::RowSet &parcelas)
{
    const QString insert = QStringLiteral(
        "INSERT INTO NF_1601_DET (COD_EMP, COD_DIV, MES_ANO, COD_PART_IP, COD_PART_IT, COD_FPG,"
        " TITULO, SERIE, TIPO, VALOR, DT_PAGTO, DT_EMISSAO, DT_VENC, USUARIO_PROC, DT_HR_PROD)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    if (parcelas.isEmpty())
        return;
    const QDateTime agora = db.serverDateTime();
    const qsizetype fil = parcelas.requireColumn(QStringLiteral("COD_FIL"));
    const qsizetype inst = parcelas.requireColumn(QStringLiteral("INST"));
    const qsizetype inter = parcelas.requireColumn(QStringLiteral("INTER"));
    const qsizetype fpg = parcelas.requireColumn(QStringLiteral("COD_FPG"));
    const qsizetype titulo = parcelas.requireColumn(QStringLiteral("TITULO"));
    const qsizetype serie = parcelas.requireColumn(QStringLiteral("SERIE"));
    const qsizetype tipo = parcelas.requireColumn(QStringLiteral("TIPO"));
    const qsizetype vrPar = parcelas.requireColumn(QStringLiteral("VR_PAR"));
    const qsizetype pagto = parcelas.requireColumn(QStringLiteral("DT_PAGTO"));
    const qsizetype data = parcelas.requireColumn(QStringLiteral("DATA"));
    const qsizetype vecto = parcelas.requireColumn(QStringLiteral("DT_VECTO"));
    for (const QVariantList &p : parcelas.rows)
        db.exec(insert,
                {operador.empresa, p[fil], mesAno, p[inst],
                 p[inter].isNull() ? QVariant(0) : p[inter], p[fpg], p[titulo], p[serie], p[tipo],
                 valorTotal(p[vrPar]), p[pagto], p[data], p[vecto], operador.usuario, agora});
}

QList<Participante1601> participantes(db::Database &db, const QString &tabela)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT ID, RAZAO_SOCIAL FROM ") + tabela +
                          QStringLiteral(" ORDER BY ID"));
    QList<Participante1601> lista;
    while (q.next())
        lista.append({q.value(0).toInt(), q.value(1).toString()});
    return lista;
}

} // namespace

db::RowSet PRC_ERP_CONS_1601(db::Database &db, int PCOD_EMP, int PCOD_DIV, const QDate &PDT_INI,
                             const QDate &PDT_FIM)
{
    const int empresa = PCOD_EMP;
    const int filial = PCOD_DIV;
    const QDate inicio = PDT_INI;
    const QDate fim = PDT_FIM;
    const db::RowSet parcelas = PesquisaParcelas1601(db, empresa, filial, inicio, fim);

    struct Soma {
        QString nome;
        qint64 vendas = 0, outros = 0;
    };
    // Branch, institution, intermediary (0 when none); each parcel counted once.
    std::map<std::tuple<int, int, int>, Soma> somas;
    QSet<QString> contadas;
    const qsizetype fil = parcelas.requireColumn(QStringLiteral("COD_FIL"));
    const qsizetype inst = parcelas.requireColumn(QStringLiteral("INST"));
    const qsizetype inter = parcelas.requireColumn(QStringLiteral("INTER"));
    const qsizetype nome = parcelas.requireColumn(QStringLiteral("INSTITUICAO"));
    const qsizetype tipo = parcelas.requireColumn(QStringLiteral("TIPO"));
    const qsizetype pago = parcelas.requireColumn(QStringLiteral("VR_PAGO"));
    const QStringList chaveParcela{QStringLiteral("COD_FIL"), QStringLiteral("TITULO"),
                                   QStringLiteral("TIPO"), QStringLiteral("SERIE"),
                                   QStringLiteral("PARCELA")};
    for (const QVariantList &p : parcelas.rows) {
        QString parcela;
        for (const QString &c : chaveParcela)
            parcela += p[parcelas.requireColumn(c)].toString().trimmed() + QChar(0);
        const auto chave = std::make_tuple(p[fil].toInt(), p[inst].toInt(), p[inter].toInt());
        parcela +=
            QString::number(std::get<1>(chave)) + QChar(0) + QString::number(std::get<2>(chave));
        if (contadas.contains(parcela))
            continue;
        contadas.insert(parcela);
        Soma &s = somas[chave];
        s.nome = p[nome].toString();
        const qint64 centavos = EmCentavos(p[pago].toDouble());
        if (p[tipo].toString().trimmed() == QLatin1String("NF"))
            s.vendas += centavos;
        else
            s.outros += centavos;
    }
    db::RowSet totais;
    totais.columns = QStringList{QStringLiteral("COD_EMP"),
                                 QStringLiteral("COD_DIV"),
                                 QStringLiteral("INST_FINANCEIRO"),
                                 QStringLiteral("INTERMEDIARIO"),
                                 QStringLiteral("NOME"),
                                 QStringLiteral("TOTAL_VENDA"),
                                 QStringLiteral("TOTAL_ISS"),
                                 QStringLiteral("TOTAL_OUTROS"),
                                 QStringLiteral("COD_PART_IP_ORIG"),
                                 QStringLiteral("COD_PART_IT_ORIG"),
                                 QStringLiteral("TOT_VS_ORIG"),
                                 QStringLiteral("TOT_ISS_ORIG"),
                                 QStringLiteral("TOT_OUTROS_ORIG")};
    for (const auto &entry : somas) {
        const int div = std::get<0>(entry.first), ip = std::get<1>(entry.first),
                  it = std::get<2>(entry.first);
        const double vendas = double(entry.second.vendas) / 100;
        const double outros = double(entry.second.outros) / 100;
        totais.rows.append(QVariantList{empresa, div, CodigoParticipanteInstituicao(ip),
                                        it > 0 ? CodigoParticipanteIntermediario(it) : QString(),
                                        entry.second.nome, vendas, 0.0, outros, ip, it, vendas, 0.0,
                                        outros});
    }
    return totais;
}

namespace {

} // namespace

QString CodigoParticipanteInstituicao(int id)
{
    return QStringLiteral("F") + QString::number(id);
}

QString CodigoParticipanteIntermediario(int id)
{
    return QStringLiteral("I") + QString::number(id);
}

QString MesAno1601(const QDate &inicio)
{
    return inicio.toString(QStringLiteral("MM/yyyy"));
}

void ExigeMesUnico1601(const QDate &inicio, const QDate &fim)
{
    if (!inicio.isValid() || !fim.isValid() || fim < inicio || inicio.year() != fim.year() ||
        inicio.month() != fim.month())
        throw Error(u8("O período deve estar contido em um único mês"));
}

db::RowSet PesquisaParcelas1601(db::Database &db, int empresa, int filial, const QDate &inicio,
                                const QDate &fim)
{
    const QString sql = selecaoParcelas(db, QStringLiteral("= 'NF'"), pedidoDaNota(db)) +
                        QStringLiteral(" UNION ") +
                        selecaoParcelas(db, QStringLiteral("<> 'NF'"), pedidoDoTitulo(db)) +
                        QStringLiteral(" ORDER BY 12, 16");
    QVariantList params{empresa, inicioDoDia(inicio), inicioDoDia(fim.addDays(1))};
    params += params;
    try {
        QSqlQuery query = db.exec(sql, params);
        db::RowSet parcelas = db::RowSet::fromQuery(query);
        // The branch is kept here, over the month's few card parcels: bound in the statement it
        // passes through the joins to the instalment's and the title's branch, and a database
        // never analysed takes each of them, by company, branch and type, for one row and reads
        // all the branch's titles again for each instalment.
        if (filial != 0) {
            const qsizetype fil = parcelas.requireColumn(QStringLiteral("COD_FIL"));
            parcelas.rows.removeIf(
                [&](const QVariantList &row) { return row.at(fil).toInt() != filial; });
        }
        return parcelas;
    } catch (const std::exception &e) {
        throw Error(u8("ERRO ao pesquisar Parcelas para Registro 1601!\nMsg.Original: ") +
                    db::originalMessage(e));
    }
}

QList<Participante1601> InstituicoesFinanceiras1601(db::Database &db)
{
    return participantes(db, QStringLiteral("TINSTITUICAO_FINANCEIRA"));
}

QList<Participante1601> Intermediarios1601(db::Database &db)
{
    return participantes(db, QStringLiteral("VD_INTERMEDIARIOS_OPERACAO"));
}

double TotalPagoParcelas1601(const db::RowSet &parcelas)
{
    const qsizetype pago = parcelas.requireColumn(QStringLiteral("VR_PAGO"));
    qint64 centavos = 0;
    for (const QVariantList &p : parcelas.rows)
        centavos += EmCentavos(p[pago].toDouble());
    return double(centavos) / 100;
}

QList<Linha1601> ConsultaTotais1601(db::Database &db, const Operador1601 &operador, int filial,
                                    const QDate &inicio, const QDate &fim, const QDateTime &agora)
{
    db::RowSet totais;
    try {
        totais = PRC_ERP_CONS_1601(db, operador.empresa, filial, inicio, fim);
    } catch (const std::exception &e) {
        throw Error(u8("ERRO na pesquisa do Registro 1601!\nMsg.Original: ") +
                    db::originalMessage(e));
    }
    QList<Linha1601> linhas;
    for (qsizetype i = 0; i < totais.size(); ++i) {
        Linha1601 l;
        l.codEmp = totais.value(i, QStringLiteral("COD_EMP")).toInt();
        l.codDiv = totais.value(i, QStringLiteral("COD_DIV")).toInt();
        l.mesAno = MesAno1601(inicio);
        l.codPartIp = totais.value(i, QStringLiteral("INST_FINANCEIRO")).toString();
        l.codPartIt = totais.value(i, QStringLiteral("INTERMEDIARIO")).toString();
        l.totVs = totais.value(i, QStringLiteral("TOTAL_VENDA"));
        l.totIss = totais.value(i, QStringLiteral("TOTAL_ISS"));
        l.totOutros = totais.value(i, QStringLiteral("TOTAL_OUTROS"));
        l.usuarioProc = operador.apelido;
        l.dtHrProd = agora;
        l.codPartIpOrig =
            QString::number(totais.value(i, QStringLiteral("COD_PART_IP_ORIG")).toLongLong());
        l.codPartItOrig =
            QString::number(totais.value(i, QStringLiteral("COD_PART_IT_ORIG")).toLongLong());
        l.totVsOrig = totais.value(i, QStringLiteral("TOT_VS_ORIG"));
        l.totIssOrig = totais.value(i, QStringLiteral("TOT_ISS_ORIG"));
        l.totOutrosOrig = totais.value(i, QStringLiteral("TOT_OUTROS_ORIG"));
        linhas.append(l);
    }
    return linhas;
}

Linha1601 NovaLinha1601(const Operador1601 &operador, int filial, const QDate &inicio,
                        const QDateTime &agora)
{
    Linha1601 l;
    l.codEmp = operador.empresa;
    l.codDiv = filial;
    l.mesAno = MesAno1601(inicio);
    l.usuarioProc = operador.apelido;
    l.dtHrProd = agora;
    l.codPartIpOrig = QStringLiteral("0");
    l.codPartItOrig = QStringLiteral("0");
    return l;
}

void SaiInstituicao1601(Linha1601 &linha)
{
    if (!linha.codPartIp.startsWith(QLatin1Char('F')))
        linha.codPartIp.prepend(QLatin1Char('F'));
    linha.editado = QStringLiteral("S");
}

void SaiIntermediario1601(Linha1601 &linha)
{
    if (!linha.codPartIt.startsWith(QLatin1Char('I')))
        linha.codPartIt.prepend(QLatin1Char('I'));
    linha.editado = QStringLiteral("S");
}

void SaiTotal1601(Linha1601 &linha, Total1601 total)
{
    const QVariant &valor = total == Total1601::Vendas ? linha.totVs
                            : total == Total1601::Iss  ? linha.totIss
                                                       : linha.totOutros;
    const QVariant &original = total == Total1601::Vendas ? linha.totVsOrig
                               : total == Total1601::Iss  ? linha.totIssOrig
                                                          : linha.totOutrosOrig;
    if (textoTotal(valor) != textoTotal(original))
        linha.editado = QStringLiteral("S");
}

void GravaDadosRegistro1601(db::Database &db, const Operador1601 &operador, int filial,
                            const QDate &inicio, const QDate &fim, const QList<Linha1601> &linhas,
                            const db::RowSet &parcelas)
{
    app::exigeDireitoRotina(db, operador.empresa, operador.usuario, kSistema, kRotina,
                            app::Direito::Alterar);
    ExigeMesUnico1601(inicio, fim);
    exigeLinhasUnicas(linhas);
    const QString mesAno = MesAno1601(inicio);
    db::Transaction tx(db);
    try {
        QString sql = QStringLiteral("DELETE FROM NF_1601 WHERE COD_EMP = ? AND MES_ANO = ?");
        QVariantList params{operador.empresa, mesAno};
        if (filial != 0) {
            sql += QStringLiteral(" AND COD_DIV = ?");
            params.append(filial);
        }
        db.exec(sql, params);
    } catch (const std::exception &e) {
        throw Error(u8("Não foi possível excluir os dados processados! ") + db::originalMessage(e));
    }
    try {
        gravaLinhas(db, operador, linhas);
    } catch (const std::exception &e) {
        throw Error(u8("ERRO ao gravar os registros!\nMsg.Original: ") + db::originalMessage(e));
    }
    gravaAuditoria(db, operador, mesAno, parcelas);
    tx.commit();
}

} // namespace tarvo::taxbooks
