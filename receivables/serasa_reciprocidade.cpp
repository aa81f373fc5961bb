#include "receivables/serasa_reciprocidade.h"

#include "framework/app/rights.h"
#include "framework/core/rounding.h"
#include "framework/db/counters.h"
#include "framework/db/customer_key.h"
#include "framework/db/database.h"
#include "framework/db/index_lead.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_file.h"
#include "framework/db/value_slices.h"
#include "framework/records/record_builder.h"
#include "receivables/receivables_menu.h"
#include "receivables/relatorios_comum.h"
#include "receivables/serasa_registros.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <QSqlQuery>

namespace tarvo::receivables {

namespace {

using namespace Qt::StringLiterals;
using records::RecordBuilder;

// The title columns both searches return, in the procedures' order (CNPJ is ours: the wizard
// marks and leaves out the branch's own customers by it).
QString colunasTitulo(const QString &pagamento = u"P.DT_PAGTO"_s)
{
    return u"P.COD_EMP, P.COD_DIV, T.COD_CLI, C.NOME_FANTASIA, C.RAZAO_SOCIAL, P.TITULO,"
           " P.PARCELA, P.TIPO, P.SERIE, P.VR_PAR AS VR_TITULO, T.DATA AS DT_EMISSAO,"
           " P.DT_VECTO AS DT_VENCIMENTO, "_s +
           pagamento + u", C.DT_CADASTRO AS DT_CAD_CLI, C.CNPJ"_s;
}

QDateTime inicioDoDia(const QDate &d)
{
    return QDateTime(d, QTime(0, 0));
}

} // namespace

// Open instalments by the title's issue date, paid ones by their payment date (each part
// through its own date index); then the instalments of titles deleted in the period that an
// earlier file sent, flagged "E" so that the bureau drops them.
db::RowSet PRC_ERP_BUSCA_TITULOS_CR_REMNORMAL(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                              const QDate &PDT_INICIAL, const QDate &PDT_FINAL)
{
    EstatisticasDosClientes(db);
    const QDateTime inicio = inicioDoDia(PDT_INICIAL);
    const QDateTime fim = inicioDoDia(PDT_FINAL).addDays(1);
    const int emp = PCOD_EMP, div = PCOD_DIV;
    // The customer probed by its code (customerCodeProbed): analysed, a merge join over the
    // whole of the code's index looked cheaper where the week's customers' codes were low.
    const auto juncao = [&db](const QString &empresa) {
        return u" JOIN TCLIENTES C ON C.COD_EMP = "_s + empresa + u" AND "_s +
               db::customerCodeProbed(db, u"C"_s, u"T.COD_CLI"_s);
    };
    // Never analysed, PostgreSQL carried the company and branch over to the other table and
    // read it by them alone (its key's first columns) once per row of the first. Each part
    // binds the branch and the joined table's company as expressions, so that the period's
    // date index leads and the other table is read by the whole key of each row; the customer
    // takes the company from the table that binds it.
    const auto semIndice = [&db](const QString &coluna) {
        return db::columnLeadingNoIndex(db, coluna);
    };
    QSqlQuery q = db.exec(
        u"SELECT 'N' AS FLAG_REMESSA, "_s + colunasTitulo() +
            // CROSS JOIN: SQLite walks the titles of the period first, never the branch's
            // instalments.
            u" FROM CR_TITULO T CROSS JOIN CR_PARCELAS P"_s + juncao(u"T.COD_EMP"_s) +
            u" WHERE P.COD_EMP = "_s + semIndice(u"T.COD_EMP"_s) +
            u" AND P.COD_DIV = T.COD_DIV AND P.TITULO = T.TITULO AND"
            " P.TIPO = T.TIPO AND P.SERIE = T.SERIE AND"
            " T.COD_EMP = ? AND T.DATA >= ? AND T.DATA < ? AND "_s +
            semIndice(u"T.COD_DIV"_s) +
            u" = ? AND P.DT_PAGTO IS NULL"
            " UNION ALL SELECT 'N' AS FLAG_REMESSA, "_s +
            colunasTitulo() +
            u" FROM CR_PARCELAS P JOIN CR_TITULO T ON T.COD_EMP = "_s +
            semIndice(u"P.COD_EMP"_s) +
            u" AND T.COD_DIV = P.COD_DIV AND"
            " T.TITULO = P.TITULO AND T.TIPO = P.TIPO AND T.SERIE = P.SERIE"_s +
            juncao(u"P.COD_EMP"_s) +
            u" WHERE P.COD_EMP = ? AND P.DT_PAGTO >= ? AND P.DT_PAGTO < ? AND "_s +
            semIndice(u"P.COD_DIV"_s) +
            u" = ?"
            " UNION ALL SELECT 'E' AS FLAG_REMESSA, "_s +
            colunasTitulo(u"NULL AS DT_PAGTO"_s) +
            u" FROM CR_TITULO_EXC T"
            " JOIN CR_PARCELAS_EXC P ON P.COD_EMP = T.COD_EMP AND P.COD_DIV = T.COD_DIV AND"
            " P.TITULO = T.TITULO AND P.TIPO = T.TIPO AND P.SERIE = T.SERIE AND P.SEQ = T.SEQ"_s +
            juncao(u"T.COD_EMP"_s) +
            u" WHERE T.COD_EMP = ? AND T.DATA_EXC >= ? AND T.DATA_EXC < ? AND T.COD_DIV = ? AND"
            " EXISTS (SELECT 1 FROM CR_SERASA_TITULOS_REMESSA R WHERE R.COD_EMP = P.COD_EMP AND"
            " R.COD_DIV = P.COD_DIV AND R.TITULO = P.TITULO AND R.TIPO = P.TIPO AND"
            " R.SERIE = P.SERIE AND R.PARCELA = P.PARCELA)"
            " ORDER BY 7, 9, 10, 8"_s,
        {emp, inicio, fim, div, emp, inicio, fim, div, emp, inicio, fim, div});
    return db::RowSet::fromQuery(q);
}


// The instalment of that key; the type is compared trimmed and the series as a number, the
// way the bureau's file carries them.
db::RowSet PRC_ERP_BUSCA_TITULOS_CR_CONCILIA(db::Database &db,
                                             const PRC_ERP_BUSCA_TITULOS_CR_CONCILIA_Args &args)
{
    QSqlQuery q =
        db.exec(u"SELECT 'N' AS FLAG_REMESSA, "_s + colunasTitulo() +
                        u" FROM CR_PARCELAS P"
                        " JOIN CR_TITULO T ON T.COD_EMP = P.COD_EMP AND T.COD_DIV = P.COD_DIV AND"
                        " T.TITULO = P.TITULO AND T.TIPO = P.TIPO AND T.SERIE = P.SERIE"
                        " JOIN TCLIENTES C ON "_s +
                        db::customerCompany(db, u"C"_s) +
                        u" = T.COD_EMP AND C.COD_CLI = T.COD_CLI"
                        " WHERE P.COD_EMP = ? AND P.COD_DIV = ? AND P.TITULO = ? AND P.PARCELA = ?"
                        " ORDER BY P.TIPO, P.SERIE"_s,
                    {args.PCOD_EMP, args.PCOD_DIV, args.PTITULO, args.PPARCELA});
    db::RowSet todas = db::RowSet::fromQuery(q);
    db::RowSet rows;
    rows.columns = todas.columns;
    const QString tipo = args.PTIPO.trimmed();
    const QString serie = args.PSERIE.trimmed();
    const auto semZerosEsquerda = [](QString s) {
        s = s.trimmed();
        while (s.size() > 1 && s.startsWith(u'0'))
            s.remove(0, 1);
        return s;
    };
    for (qsizetype i = 0; i < todas.size(); ++i) {
        const QString t = todas.value(i, u"TIPO"_s).toString().trimmed();
        if (t.compare(tipo, Qt::CaseInsensitive) == 0 &&
            semZerosEsquerda(todas.value(i, u"SERIE"_s).toString()) == semZerosEsquerda(serie))
            rows.rows.append(todas.rows[i]);
    }
    return rows;
}

namespace {

QDate data(const QVariant &v)
{
    return v.isNull() || v.toString().trimmed().isEmpty() ? QDate() : db::toDate(v);
}

QList<TituloSerasa> titulosDasLinhas(const db::RowSet &rows, const QString &tipoCli)
{
    QList<TituloSerasa> out;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const auto v = [&](const char *col) { return rows.value(i, QString::fromLatin1(col)); };
        TituloSerasa t;
        t.codEmp = v("COD_EMP").toInt();
        t.codDiv = v("COD_DIV").toInt();
        t.codCli = v("COD_CLI").toInt();
        t.cnpjCliente = v("CNPJ").toString().trimmed();
        t.nomeCliente = (tipoCli.trimmed() == u"F"_s ? v("NOME_FANTASIA") : v("RAZAO_SOCIAL"))
                            .toString()
                            .trimmed();
        t.titulo = v("TITULO").toInt();
        t.parcela = v("PARCELA").toInt();
        t.tipo = v("TIPO").toString().trimmed();
        t.serie = v("SERIE").toString().trimmed();
        t.vrTitulo = ArredondaValor(v("VR_TITULO").toDouble(), 2);
        t.dtEmissao = data(v("DT_EMISSAO"));
        t.dtVencimento = data(v("DT_VENCIMENTO"));
        t.dtPagto = data(v("DT_PAGTO"));
        t.dtCadCli = QDate::fromString(v("DT_CAD_CLI").toString().trimmed(), u"dd/MM/yyyy"_s);
        t.flagRemessa = v("FLAG_REMESSA").toString().trimmed();
        out.append(t);
    }
    return out;
}

int gravaTitulosRemessa(db::Database &db, const GeracaoSerasa &g,
                        const QList<TituloSerasa> &titulos)
{
    // Numbers are shared by every company; the counter starts above any number already used.
    const qint64 maior =
        db.scalar(u"SELECT COALESCE(MAX(ID_REM), 0) FROM CR_SERASA_TITULOS_REMESSA"_s).toLongLong();
    const qint64 idRem =
        db::nextCounterValue(db, u"CR_SERASA_TITULOS_REMESSA.ID_REM"_s, QString(), maior);
    for (const TituloSerasa &t : titulos)
        db.write(u"INSERT INTO CR_SERASA_TITULOS_REMESSA (ID_REM, COD_EMP, COD_DIV, COD_CLI,"
                 " TITULO, PARCELA, TIPO, SERIE, VR_TITULO, DT_EMISSAO, DT_VENCIMENTO, DT_PAGTO,"
                 " TIPO_REM, DT_CAD, USUARIO_CAD) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
                 " ?, ?)"_s,
                 {idRem, t.codEmp, t.codDiv, t.codCli, t.titulo, t.parcela, t.tipo, t.serie,
                  t.vrTitulo, QDateTime(t.dtEmissao, QTime(0, 0)),
                  QDateTime(t.dtVencimento, QTime(0, 0)),
                  t.dtPagto.isValid() ? QVariant(QDateTime(t.dtPagto, QTime(0, 0)))
                                      : QVariant(QMetaType(QMetaType::QDateTime)),
                  g.conciliacao ? u"C"_s : u"N"_s, g.agora, g.apelido});
    return int(idRem);
}

// The legal-entity customers of the titles, once each, in title order. Their registers are
// read by slices of their codes: a month's titles name thousands of customers.
QList<ClienteRelacionamento> montaClientesRelacionamento(db::Database &db, int empresa,
                                                         const QList<TituloSerasa> &titulos,
                                                         QList<int> &codigos)
{
    QList<int> clientes;
    QSet<int> vistos;
    for (const TituloSerasa &t : titulos)
        if (!vistos.contains(t.codCli)) {
            vistos.insert(t.codCli);
            clientes << t.codCli;
        }
    QHash<int, std::pair<QString, QString>> juridicos; // CNPJ, ATIVO
    db::forEachCustomerSlice(db, empresa, clientes, [&](const db::CompanyKeys &k) {
        QSqlQuery q = db.exec(u"SELECT COD_CLI, CNPJ, ATIVO FROM TCLIENTES WHERE "_s +
                                  k.condition + u" AND PESSOA_FJ = 'J'"_s,
                              k.values);
        while (q.next())
            juridicos.insert(q.value(0).toInt(),
                             {q.value(1).toString().trimmed(), q.value(2).toString().trimmed()});
    });
    QList<ClienteRelacionamento> out;
    QSet<int> feitos;
    QSet<QString> cnpjs;
    for (const TituloSerasa &t : titulos) {
        if (feitos.contains(t.codCli))
            continue;
        feitos.insert(t.codCli);
        const auto j = juridicos.constFind(t.codCli);
        if (j == juridicos.constEnd())
            continue;
        const QString &cnpj = j->first;
        if (cnpj.size() != 14 || cnpjs.contains(cnpj))
            continue;
        cnpjs.insert(cnpj);
        out.append({cnpj, j->second, t.dtCadCli});
        codigos.append(t.codCli);
    }
    return out;
}

// Records the customers never sent before; returns them, the ones the file introduces. The
// check and the record go by slices of the customers' codes, not once per customer.
QList<ClienteRelacionamento> gravaClientesEnvio(db::Database &db, const GeracaoSerasa &g,
                                                const QList<TituloSerasa> &titulos)
{
    QList<int> codigos;
    const QList<ClienteRelacionamento> todos =
        montaClientesRelacionamento(db, g.empresa, titulos, codigos);
    QSet<int> enviados;
    db::forEachSlice(codigos, [&](const QString &marcas, const QVariantList &lote) {
        QSqlQuery q = db.exec(u"SELECT COD_CLI FROM CR_SERASA_CLIENTES_ENVIO WHERE COD_EMP = ?"
                              " AND COD_CLI IN (%1)"_s.arg(marcas),
                              QVariantList{g.empresa} + lote);
        while (q.next())
            enviados.insert(q.value(0).toInt());
    });
    QList<ClienteRelacionamento> novos;
    QList<int> novosCodigos;
    for (qsizetype i = 0; i < todos.size(); ++i) {
        if (enviados.contains(codigos[i]))
            continue;
        novos.append(todos[i]);
        novosCodigos.append(codigos[i]);
    }
    db::forEachCustomerSlice(db, g.empresa, novosCodigos, [&](const db::CompanyKeys &k) {
        db.write(u"INSERT INTO CR_SERASA_CLIENTES_ENVIO (COD_EMP, COD_CLI, CNPJ, NOME_FANTASIA,"
                 " RAZAO_SOCIAL, DT_CAD, USUARIO_CAD) SELECT COD_EMP, COD_CLI, CNPJ,"
                 " NOME_FANTASIA, RAZAO_SOCIAL, ?, ? FROM TCLIENTES WHERE "_s +
                     k.condition,
                 QVariantList{g.agora, g.apelido} + k.values);
    });
    return novos;
}

QString comSeparador(QString pasta)
{
    pasta = pasta.trimmed();
    if (!pasta.endsWith(u'/') && !pasta.endsWith(u'\\'))
        pasta += u'/';
    return pasta;
}

QString mensagemOriginal(const QString &texto, const Error &e, const QString &rotulo)
{
    return texto + u"\n"_s + rotulo + e.message();
}

} // namespace

ParametroSerasa LeParametroSerasa(db::Database &db, int empresa, int filial)
{
    QSqlQuery q = db.exec(u"SELECT DIR_ARQ_REMESSA, PERIODO_ARQ, TIPO_CLI, DIR_ARQ_CONC FROM"
                          " CR_PARAMETROS_SERASA WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                          {empresa, filial});
    ParametroSerasa p;
    if (!q.next())
        return p;
    p.existe = true;
    p.dirArqRemessa = q.value(0).toString().trimmed();
    p.periodoArq = q.value(1).toString().trimmed();
    p.tipoCli = q.value(2).toString().trimmed();
    p.dirArqConc = q.value(3).toString().trimmed();
    return p;
}

QString CnpjFilial(db::Database &db, int empresa, int filial)
{
    return db
        .scalar(u"SELECT CNPJ FROM TDIVISAO WHERE COD_EMP = ? AND COD_DIV = ?"_s, {empresa, filial})
        .toString()
        .trimmed();
}

bool FilialSemParametro(db::Database &db, int empresa, int filial)
{
    return db
        .scalar(u"SELECT 1 FROM CR_PARAMETROS_SERASA WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                {empresa, filial})
        .isValid();
}

QList<TituloSerasa> BuscaTitulosRemessaNormal(db::Database &db, int empresa, int filial,
                                              const QDate &inicio, const QDate &fim,
                                              const QString &tipoCli)
{
    try {
        return titulosDasLinhas(
            PRC_ERP_BUSCA_TITULOS_CR_REMNORMAL(db, empresa, filial, inicio, fim), tipoCli);
    } catch (const Error &e) {
        throw Error(u"Falha ao realizar a pesquisa de Títulos!"_s + e.message());
    }
}

QList<TituloSerasa> BuscaTitulosConciliacao(db::Database &db, int empresa, int filial, int titulo,
                                            const QString &serie, const QString &tipo, int parcela,
                                            const QString &tipoCli)
{
    return titulosDasLinhas(PRC_ERP_BUSCA_TITULOS_CR_CONCILIA(db, {.PCOD_EMP = empresa,
                                                                   .PCOD_DIV = filial,
                                                                   .PTITULO = titulo,
                                                                   .PSERIE = serie,
                                                                   .PTIPO = tipo,
                                                                   .PPARCELA = parcela}),
                            tipoCli);
}

QString msgSemDiretorio()
{
    return u"Impossível gerar Arquivo! Diretório Padrão não especificado!"_s;
}

void ExigeDireitoSerasa(db::Database &db, int empresa, int usuario)
{
    app::exigeDireito(db, empresa, usuario, SistemaContasReceber(), kMenuSerasa,
                      kItemReciprocidadeSerasa, app::Direito::Incluir);
}

QString NumeroTituloSerasa(const QList<TituloSerasa> &titulos, qsizetype linha)
{
    const TituloSerasa &t = titulos[linha];
    int iguais = 0;
    for (const TituloSerasa &o : titulos)
        if (o.codEmp == t.codEmp && o.codDiv == t.codDiv && o.titulo == t.titulo &&
            o.flagRemessa == t.flagRemessa)
            ++iguais;
    QString numero = QString::number(t.titulo);
    // Instalments above 26 have no letter; they keep the plain number.
    if (iguais != 1 && t.parcela >= 1 && t.parcela <= 26)
        numero += QChar(u'A' + (t.parcela - 1));
    return numero.rightJustified(10, u'0');
}

QString ChaveTituloSerasa(const TituloSerasa &t)
{
    return (QString::number(t.titulo) + QString::number(t.parcela).rightJustified(3, u'0') +
            t.tipo.trimmed().rightJustified(4, u'0') + t.serie.trimmed().rightJustified(3, u'0'))
        .rightJustified(32, u'0');
}

QString NomeArquivoSerasa(const QString &pasta, bool conciliacao, const QDateTime &agora)
{
    return comSeparador(pasta) + (conciliacao ? u"Conciliacao"_s : u"RemessaNormal"_s) + u"_"_s +
           agora.toString(u"dd_MM_yy_HH_mm_ss"_s) + u".txt"_s;
}

RegistrosSerasa MontaRegistrosSerasa(const GeracaoSerasa &g, const QString &cnpjFilial,
                                     const QString &periodoArq,
                                     const QList<ClienteRelacionamento> &clientes,
                                     const QList<TituloSerasa> &titulos)
{
    const auto ymd = [](const QDate &d) { return d.toString(u"yyyyMMdd"_s); };
    RegistrosSerasa arquivo;
    QList<QByteArray> &out = arquivo.registros;
    RecordBuilder h(serasa::Header());
    h.text("CNPJ", cnpjFilial)
        .text("INICIO", g.conciliacao ? u"CONCILIA"_s : ymd(g.inicio))
        .text("FIM", ymd(g.fim))
        .text("PERIODO", periodoArq);
    out.append(h.record());
    int nClientes = 0;
    for (const ClienteRelacionamento &c : clientes) {
        if (c.cnpj == cnpjFilial)
            continue;
        const QString tipo = c.ativo == u"N"_s                            ? u"3"_s
                             : c.dtCadCli.year() == g.agora.date().year() ? u"2"_s
                                                                          : u"1"_s;
        RecordBuilder r(serasa::Relacionamento());
        r.text("CNPJ", c.cnpj).text("CLIENTE_DESDE", ymd(c.dtCadCli)).text("TIPO_CLIENTE", tipo);
        out.append(r.record());
        ++nClientes;
    }
    int nTitulos = 0;
    for (qsizetype i = 0; i < titulos.size(); ++i) {
        const TituloSerasa &t = titulos[i];
        if (t.cnpjCliente == cnpjFilial)
            continue;
        const qint64 centavos = qMax<qint64>(0, EmCentavos(t.vrTitulo));
        // number and value sit in text fields, which keep their first characters: one that
        // does not fit is refused, cut it would report another title or another amount
        const QString numero = NumeroTituloSerasa(titulos, i);
        if (numero.size() > 10)
            throw Error(u"O número %1 do título não cabe no campo NUMERO (10 posições)."_s.arg(numero));
        const QString valor = t.flagRemessa == u"E"_s ? u"9999999999999"_s : QString::number(centavos);
        if (valor.size() > 13)
            throw Error(u"O valor de %1 centavos do título %2 não cabe no campo VALOR (13 dígitos)."_s
                            .arg(valor)
                            .arg(t.titulo));
        RecordBuilder r(serasa::Titulo());
        r.text("CNPJ", t.cnpjCliente)
            .text("NUMERO", numero)
            .text("EMISSAO", ymd(t.dtEmissao))
            .text("VALOR", valor)
            .text("VENCIMENTO", ymd(t.dtVencimento))
            .text("PAGAMENTO", t.dtPagto.isValid() ? ymd(t.dtPagto) : QString())
            .text("CHAVE", ChaveTituloSerasa(t));
        out.append(r.record());
        ++nTitulos;
    }
    RecordBuilder tr(serasa::Trailer());
    tr.number("CLIENTES", nClientes).number("TITULOS", nTitulos);
    out.append(tr.record());
    arquivo.clientes = nClientes;
    arquivo.titulos = nTitulos;
    return arquivo;
}

ResultadoSerasa GeraArquivoSerasa(db::Database &db, const GeracaoSerasa &g,
                                  const QList<TituloSerasa> &titulos)
{
    ResultadoSerasa out;
    const ParametroSerasa p = LeParametroSerasa(db, g.empresa, g.filial);
    if (p.dirArqRemessa.isEmpty()) {
        out.semDiretorio = true;
        return out;
    }
    // Files that reach the bureau are guarded here too, not only by the menu.
    ExigeDireitoSerasa(db, g.empresa, g.usuario);
    std::unique_ptr<db::Transaction> tx;
    try {
        tx = std::make_unique<db::Transaction>(db);
    } catch (const Error &e) {
        throw ErroGeracaoSerasa(
            mensagemOriginal(u"ERRO ao iniciar transação no banco de dados (efetivar operação)!"_s,
                             e, u"Msg.Original: "_s),
            PassoSerasa::Transacao);
    }
    QList<ClienteRelacionamento> novos;
    try {
        try {
            out.idRem = gravaTitulosRemessa(db, g, titulos);
        } catch (const Error &e) {
            throw Error(u"Títulos não salvos! "_s + e.message());
        }
        if (!g.conciliacao) {
            try {
                novos = gravaClientesEnvio(db, g, titulos);
            } catch (const Error &e) {
                throw Error(u"Clientes não salvos! "_s + e.message());
            }
        }
    } catch (const Error &e) {
        throw ErroGeracaoSerasa(mensagemOriginal(u"ERRO ao gravar os dados no banco de dados!"_s, e,
                                                 u" Msg. Original: "_s),
                                PassoSerasa::Gravacao);
    }
    if (g.passoConcluido)
        g.passoConcluido(PassoSerasa::Gravacao);
    // Written before the commit, under a temporary name: a file that cannot be written undoes
    // the rows, and the rows' commit gives the file its name.
    try {
        const QString cnpj = CnpjFilial(db, g.empresa, g.filial);
        const RegistrosSerasa arquivo = MontaRegistrosSerasa(g, cnpj, p.periodoArq, novos, titulos);
        const QString pasta = comSeparador(p.dirArqRemessa);
        if (!QDir().mkpath(pasta))
            throw Error(u"Não foi possível criar o diretório!"_s + pasta);
        out.arquivo = NomeArquivoSerasa(pasta, g.conciliacao, g.agora);
        QByteArray bytes;
        for (const QByteArray &r : arquivo.registros)
            bytes += r + "\r\n";
        db::gravaArquivoDaTransacao(db, out.arquivo, bytes);
        out.clientes = arquivo.clientes;
        out.titulos = arquivo.titulos;
    } catch (const Error &e) {
        throw ErroGeracaoSerasa(mensagemOriginal(u"ERRO ao gerar Arquivo Remessa dos títulos!"_s, e,
                                                 u" Msg. Original: "_s),
                                PassoSerasa::Arquivo);
    }
    if (g.passoConcluido)
        g.passoConcluido(PassoSerasa::Arquivo);
    try {
        tx->commit();
    } catch (const Error &e) {
        throw ErroGeracaoSerasa(mensagemOriginal(u"ERRO ao concluir transação no banco de dados!"_s,
                                                 e, u"Msg.Original: "_s),
                                PassoSerasa::Conclusao);
    }
    return out;
}

} // namespace tarvo::receivables
