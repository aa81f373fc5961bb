#include "taxbooks/nota_fiscal_paulista.h"

#include "framework/core/cp1252.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/db/database.h"
#include "framework/db/index_lead.h"
#include "framework/records/delimited_record.h"
#include "invoicing/nota_por_numero.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QSqlQuery>

#include <array>
#include <initializer_list>

namespace tarvo::taxbooks {

using namespace Qt::StringLiterals;

// The outgoing invoices of the branch issued from the first day through the whole last day.
// The addressee is the customer, or on payment term 99 the supplier whose code COD_CLI holds.
db::RowSet SP_ERP_CONSCAT20_SAIDA(db::Database &db, int PCOD_EMP, int PCOD_FIL,
                                  const QDate &PDATA_INI, const QDate &PDATA_FIM)
{
    const QDate ini = PDATA_INI;
    const QDate fim = PDATA_FIM;
    const auto destinatario = [](std::initializer_list<const char *> colunas) {
        QString sql;
        for (const char *c : colunas)
            sql += u" CASE WHEN N.CPG = 99 THEN F.%1 ELSE C.%1 END AS %1,"_s.arg(
                QLatin1String(c));
        return sql;
    };
    QSqlQuery q =
        db.exec(u"SELECT N.COD_EMP, N.COD_DIV, N.COD_LANC, N.DT_EMISSAO, N.DT_SAIDA, N.CFOP,"
                " CF.DESCRICAO, N.FLAG, N.NF,"_s +
                    destinatario(
                        {"RAZAO_SOCIAL", "CNPJ", "ENDERECO", "NUMERO", "COMPLEMENTO", "BAIRRO"}) +
                    u" CI.DESCRICAO AS CIDADE,"_s + destinatario({"UF", "CEP", "IE"}) +
                    u" N.SERIE,"
                " CASE WHEN N.FLAG = 'C' THEN 'C' ELSE 'I' END AS INDICADOR,"
                " N.NFE_JUSTIFIC_CANCEL AS MOT_CANC"
                " FROM NF_LANC N"
                " LEFT JOIN TCLIENTES C ON COALESCE(N.CPG, 0) <> 99 AND C.COD_EMP = N.COD_EMP"
                " AND C.COD_CLI = N.COD_CLI"
                " LEFT JOIN TFORNECEDOR F ON N.CPG = 99 AND F.COD_EMP = N.COD_EMP"
                " AND F.COD_FORN = N.COD_CLI"
                " LEFT JOIN TCIDADES CI ON CI.COD_EMP = N.COD_EMP"
                " AND CI.COD_CID = COALESCE(F.CIDADE, C.CIDADE)"
                // One CFOP may have several rows in TCFO.
                " LEFT JOIN (SELECT COD_EMP, TRIM(COD_FISCAL) AS CFOP, MIN(DESCRICAO) AS DESCRICAO"
                " FROM TCFO WHERE COD_EMP = ? GROUP BY COD_EMP, TRIM(COD_FISCAL)) CF"
                " ON CF.COD_EMP = N.COD_EMP AND CF.CFOP = TRIM(N.CFOP)"
                // The company's invoices of the period by their issue days, the branch an
                // expression on PostgreSQL: never analysed, it took the branch's invoices for a
                // few and read them all through an index of theirs (their numbers, exit days).
                " WHERE N.COD_EMP = ? AND "_s +
                    db::columnLeadingNoIndex(db, u"N.COD_DIV"_s) +
                    u" = ? AND N.DT_EMISSAO >= ? AND N.DT_EMISSAO < ?"
                    " AND N.NF IS NOT NULL AND COALESCE(N.NFE_TIPO_ENTSAI, '1') <> '0'"
                    " ORDER BY N.NF, N.SERIE, N.COD_LANC"_s,
                {PCOD_EMP, PCOD_EMP, PCOD_FIL, QDateTime(ini, QTime(0, 0)),
                 QDateTime(fim.addDays(1), QTime(0, 0))});
    return db::RowSet::fromQuery(q);
}

// The invoice's items with their products' description and unit, read in one statement.
db::RowSet SP_ERP_CONSCAT30_SAIDA(db::Database &db, int PCOD_EMP, int PCOD_FIL, int PCOD_LANC)
{
    QSqlQuery q =
        db.exec(u"SELECT N.FLAG, N.NF, I.ITEM, I.PRODUTO, I.QTD, I.VR_UNIT, I.VR_TOTAL, I.SIT_TRIB,"
                " I.ICMS, I.PERC_IPI AS IPI, I.VR_IPI FROM NF_LANC_ITEM I"
                " JOIN NF_LANC N ON "_s +
                    invoicing::EmpresaNotaPorChave(db, u"N"_s) + u" = I.COD_EMP AND "_s +
                    invoicing::FilialNotaPorChave(db, u"N"_s) +
                    u" = I.COD_DIV AND N.COD_LANC = I.COD_LANC"
                    " WHERE I.COD_EMP = ? AND I.COD_DIV = ? AND I.COD_LANC = ? ORDER BY I.ITEM"_s,
                {PCOD_EMP, PCOD_FIL, PCOD_LANC});
    db::RowSet itens = db::RowSet::fromQuery(q);

    // PRODUTO holds the product code as text.
    QList<int> codigos;
    for (const QVariantList &r : std::as_const(itens.rows)) {
        bool ok = false;
        const int codigo = r.value(itens.requireColumn(u"PRODUTO"_s)).toString().trimmed().toInt(&ok);
        if (ok && !codigos.contains(codigo))
            codigos << codigo;
    }
    QHash<int, QPair<QString, QString>> produtos;
    if (!codigos.isEmpty()) {
        QVariantList params{PCOD_EMP};
        for (int codigo : std::as_const(codigos))
            params << codigo;
        QSqlQuery p = db.exec(
            u"SELECT COD_PROD, DESCRICAO, UNID FROM CE_PRODUTOS WHERE COD_EMP = ? AND COD_PROD IN (%1)"_s
                .arg(QStringList(codigos.size(), u"?"_s).join(u", "_s)),
            params);
        while (p.next())
            produtos.insert(p.value(0).toInt(), {p.value(1).toString(), p.value(2).toString()});
    }
    db::RowSet saida;
    saida.columns = {u"FLAG"_s,  u"NF"_s,     u"PRODUTO"_s,  u"DESCRICAO"_s, u"UNIDADE"_s,
                     u"QTD"_s,   u"VR_UNIT"_s, u"VR_TOTAL"_s, u"SIT_TRIB"_s,  u"ICMS"_s,
                     u"IPI"_s,   u"VR_IPI"_s};
    for (qsizetype i = 0; i < itens.size(); ++i) {
        const QString codigo = itens.value(i, u"PRODUTO"_s).toString().trimmed();
        const auto produto = produtos.value(codigo.toInt());
        const double qtd = itens.value(i, u"QTD"_s).toDouble();
        const double total = itens.value(i, u"VR_TOTAL"_s).toDouble();
        const QVariant unit = itens.value(i, u"VR_UNIT"_s);
        // Older items kept no unit value: the total over the quantity.
        const double vrUnit = !unit.isNull() ? unit.toDouble() : (qtd != 0 ? total / qtd : 0);
        saida.rows << QVariantList{itens.value(i, u"FLAG"_s), itens.value(i, u"NF"_s), codigo,
                                   produto.first, produto.second, qtd, vrUnit, total,
                                   itens.value(i, u"SIT_TRIB"_s), itens.value(i, u"ICMS"_s),
                                   itens.value(i, u"IPI"_s), itens.value(i, u"VR_IPI"_s)};
    }
    return saida;
}

// The invoice's totals; the exempt amount is the exit book's, never a second rule.
db::RowSet SP_ERP_CONSCAT40_SAIDA(db::Database &db, int PCOD_EMP, int PCOD_FIL, int PCOD_LANC)
{
    QSqlQuery q = db.exec(
        u"SELECT N.NF, N.VR_ICMS, N.BASE_ICMS, N.B_ICMS_SUB AS ST_BASE_ICMS,"
        " N.VR_ICMS_SUB AS ST_VR_ICMS, N.VR_PRODUTOS, N.VR_FRETE, N.VR_SEGURO, N.VR_IPI,"
        " N.DESP_ACESSOR AS DESP_ACESSORIAS, N.VR_NF,"
        " (SELECT COALESCE(SUM(L.ISENTA_0), 0) FROM VW_ERP_LIVRO_SAIDA L WHERE "_s +
            invoicing::EmpresaNotaPorChave(db, u"L"_s) + u" = N.COD_EMP AND "_s +
            invoicing::FilialNotaPorChave(db, u"L"_s) +
            u" = N.COD_DIV AND L.COD_LANC = N.COD_LANC)"
            " AS ISENTAS FROM NF_LANC N WHERE "_s +
            invoicing::CondicaoNotaPorChave(db, u"N"_s),
        {PCOD_EMP, PCOD_FIL, PCOD_LANC});
    return db::RowSet::fromQuery(q);
}

namespace {

// --- Value forms -----------------------------------------------------------------------------

QString digitos(const QString &v)
{
    QString s = v;
    for (QChar ch : {u'.', u'-', u'/', u'\\', u','})
        s.remove(ch);
    return s;
}

QString valor(const QVariant &v)
{
    return formatFloat(u"#,##0.00"_s, v.toDouble());
}

QString dataHora(const QVariant &v)
{
    const QDateTime d = v.toDateTime();
    return d.isValid() ? d.toString(u"dd/MM/yyyy hh:mm:ss"_s) : QString();
}

QString texto(const db::RowSet &r, qsizetype row, const char *coluna)
{
    return r.value(row, QString::fromLatin1(coluna)).toString();
}

const QStringList &rotulos(int tipo)
{
    static const QHash<int, QStringList> todos = {
        {10, {u"Versão"_s, u"CNPJ"_s, u"Data Inicial"_s, u"Data Final"_s}},
        {20, {u"Função do Registro"_s, u"Justificativa do Cancelamento"_s,
              u"Natureza da Operação"_s, u"Série"_s, u"NF"_s, u"Data de Emissão"_s,
              u"Data de Saída"_s, u"Tipo NF"_s, u"CFOP"_s, u"IE"_s, u"Incrição Municipal"_s,
              u"CNPJ/CPF"_s, u"Razão Social"_s, u"Logradouro"_s, u"Número"_s, u"Complemento"_s,
              u"Bairro"_s, u"Município"_s, u"UF"_s, u"CEP"_s, u"País"_s, u"Telefone"_s,
              u"IE Destinatário"_s}},
        {30, {u"Cód. Produto"_s, u"Produto"_s, u"Código NCM"_s, u"Unidade"_s, u"Quantidade"_s,
              u"Valor Unitário"_s, u"Valor Total Bruto"_s, u"Situação Tributária"_s, u"ICMS"_s,
              u"IPI"_s, u"Valor IPI"_s}},
        {40, {u"Base ICMS"_s, u"Valor ICMS"_s, u"Base Cálculo Subst. Trib."_s,
              u"Valor ICMS Subst. Trib."_s, u"Valor Produtos"_s, u"Frete"_s, u"Seguro"_s,
              u"Desconto"_s, u"IPI"_s, u"Despesas Acessórias"_s, u"Valor NF"_s, u"Isentas "_s,
              u"ISS"_s, u"Valor ISS"_s}},
        {50, {u"Modalidade do Frete"_s, u"CNPJ/CPF"_s, u"Razão Social"_s, u"IE"_s,
              u"Endereço"_s, u"Cidade"_s, u"UF"_s, u"Placa Veículo"_s, u"UF Placa Veículo"_s,
              u"Qtd. Volumes Transp."_s, u"Espécie Volumes Transp."_s, u"Marca dos Volumes "_s,
              u"Numeração dos Volumes Transp."_s, u"Peso Bruto"_s, u"Peso Líquido"_s}},
        {60, {u"Dados da Fatura"_s, u"Inf. Adic. Fisco"_s, u"Inf. Adic. Contrib."_s}},
        {90, {}},
    };
    static const QStringList nenhum;
    const auto it = todos.constFind(tipo);
    return it != todos.constEnd() ? *it : nenhum;
}

QStringList registro20(const db::RowSet &n, qsizetype i)
{
    return {texto(n, i, "INDICADOR"),
            texto(n, i, "MOT_CANC").trimmed(),
            texto(n, i, "DESCRICAO"),
            texto(n, i, "SERIE").trimmed(),
            texto(n, i, "NF").trimmed(),
            dataHora(n.value(i, u"DT_EMISSAO"_s)),
            dataHora(n.value(i, u"DT_SAIDA"_s)),
            u"1"_s,
            texto(n, i, "CFOP").trimmed(),
            QString(),
            u"000000000000"_s,
            texto(n, i, "CNPJ").trimmed(),
            texto(n, i, "RAZAO_SOCIAL").trimmed(),
            texto(n, i, "ENDERECO").trimmed(),
            texto(n, i, "NUMERO").trimmed(),
            texto(n, i, "COMPLEMENTO").trimmed(),
            texto(n, i, "BAIRRO").trimmed(),
            texto(n, i, "CIDADE").trimmed(),
            texto(n, i, "UF").trimmed(),
            texto(n, i, "CEP").trimmed(),
            u"Brasil"_s,
            u"0000000000"_s,
            digitos(texto(n, i, "IE")).trimmed()};
}

QStringList registro30(const db::RowSet &r, qsizetype i)
{
    return {texto(r, i, "PRODUTO"),
            texto(r, i, "DESCRICAO"),
            QString(),
            texto(r, i, "UNIDADE"),
            valor(r.value(i, u"QTD"_s)),
            valor(r.value(i, u"VR_UNIT"_s)),
            valor(r.value(i, u"VR_TOTAL"_s)),
            u"0"_s + texto(r, i, "SIT_TRIB").trimmed(),
            valor(r.value(i, u"ICMS"_s)),
            valor(r.value(i, u"IPI"_s)),
            valor(r.value(i, u"VR_IPI"_s))};
}

QStringList registro40(const db::RowSet &t)
{
    return {valor(t.value(0, u"BASE_ICMS"_s)),    valor(t.value(0, u"VR_ICMS"_s)),
            valor(t.value(0, u"ST_BASE_ICMS"_s)), valor(t.value(0, u"ST_VR_ICMS"_s)),
            valor(t.value(0, u"VR_PRODUTOS"_s)),  valor(t.value(0, u"VR_FRETE"_s)),
            valor(t.value(0, u"VR_SEGURO"_s)),    u"0,00"_s,
            valor(t.value(0, u"VR_IPI"_s)),       valor(t.value(0, u"DESP_ACESSORIAS"_s)),
            valor(t.value(0, u"VR_NF"_s)),        valor(t.value(0, u"ISENTAS"_s)),
            u"0,00"_s,                            u"0,00"_s};
}

QStringList registro50()
{
    QStringList v{u"0"_s};
    for (int i = 0; i < 12; ++i)
        v << QString();
    v << u"0,00"_s << u"0,00"_s;
    return v;
}

// The texts of the per-invoice types, by index 0..4 for 20..60.
const char *const kTextoGerado[] = {
    " Registro(s) tipo 20 gerado(s) com sucesso.", " Registro(s) tipo 30 gerado(s) com sucesso.",
    " Registro(s) tipo 40 gerado(s) com sucesso.", " Registro(s) tipo 50 gerado(s) com sucesso.",
    " Registro(s) tipo 60 gerado(s) com sucesso."};
const char *const kTextoRecusado[] = {
    " Registro(s) tipo 20 não gerado(s) por Erro", " Registro(s) tipo 30 não gerado(s) por Erro",
    " Registro(s) tipo 40 não gerado(s) por Erro", " Registro(s) tipo 50 não gerado(s) por Erro",
    " Registro(s) tipo 60 não gerado(s) por Erro"};

// --- Our writer ------------------------------------------------------------------------------

// The widths the layout gives the texts that may come long.
int larguraMaxima(int tipo, int campo)
{
    if (tipo == 20 && campo == 1)
        return 255;
    if (tipo == 20 && (campo == 2 || (campo >= 12 && campo <= 17)))
        return 60;
    return 0;
}

class EscritorCat10207 : public EscritorNFPaulista {
public:
    int Inicia(const QString &pasta, const QString &) override
    {
        pasta_ = pasta;
        linhas_.clear();
        erros_.clear();
        return 0;
    }
    int Registro(int tipo, const QStringList &valores) override
    {
        const QString erro = confere(tipo, valores);
        if (!erro.isEmpty()) {
            erros_ << u"Registro tipo %1: %2"_s.arg(tipo).arg(erro);
            return -1;
        }
        records::DelimitedRecord linha(u'|');
        linha.text(QString::number(tipo));
        for (const QString &v : valores)
            linha.text(v);
        linhas_ << linha;
        return 0;
    }
    int Finaliza() override
    {
        const QString nome = erros_.isEmpty() ? u"NFPaulista.txt"_s : u"erro_NFPaulista.txt"_s;
        // Written beside the old file and put in its place only once whole: a full disk is
        // an error, and the last good file stays.
        QSaveFile f(QDir(pasta_).filePath(nome));
        const auto falha = [&f] {
            const QString motivo = f.errorString();
            f.cancelWriting();
            return Error(u"Não foi possível gravar o arquivo %1: %2"_s.arg(f.fileName(), motivo));
        };
        if (!f.open(QIODevice::WriteOnly))
            throw falha();
        records::DelimitedFile arquivo(records::DelimitedFile::Encoding::Cp1252);
        for (const records::DelimitedRecord &l : std::as_const(linhas_))
            arquivo.add(l);
        for (const QString &e : std::as_const(erros_))
            arquivo.add(records::DelimitedRecord(u'|').text(e));
        const QByteArray conteudo = arquivo.bytes();
        if (f.write(conteudo) != conteudo.size())
            throw falha();
        // commit() puts the file in place even when its last buffered write failed (Qt 6.4)
        if (!f.flush())
            throw falha();
        if (!f.commit())
            throw Error(u"Não foi possível gravar o arquivo %1: %2"_s.arg(f.fileName(),
                                                                         f.errorString()));
        return 0;
    }

private:
    static QString confere(int tipo, const QStringList &valores)
    {
        const QStringList &nomes = rotulos(tipo);
        for (qsizetype i = 0; i < valores.size(); ++i) {
            const QString &v = valores[i];
            const QString campo = nomes.value(i).trimmed();
            if (v.contains(u'|') || v.contains(u'\r') || v.contains(u'\n'))
                return u"o campo \"%1\" contém um separador ou quebra de linha."_s.arg(campo);
            if (fromCp1252(toCp1252(v)) != v)
                return u"o campo \"%1\" contém caracteres que o arquivo não aceita."_s.arg(campo);
            const int largura = larguraMaxima(tipo, int(i));
            if (largura > 0 && v.size() > largura)
                return u"o campo \"%1\" excede %2 caracteres."_s.arg(campo).arg(largura);
        }
        const auto exige = [&](int i) { return valores.value(i).trimmed().isEmpty(); };
        if (tipo == 10 && valores.value(1).size() != 14)
            return u"o CNPJ da filial deve ter 14 dígitos."_s;
        if (tipo == 20 && (exige(3) || exige(4)))
            return u"a série e o número da nota são obrigatórios."_s;
        if (tipo == 30 && exige(0))
            return u"o código do produto é obrigatório."_s;
        return QString();
    }

    QString pasta_;
    QList<records::DelimitedRecord> linhas_;
    QStringList erros_;
};

std::function<std::unique_ptr<EscritorNFPaulista>()> &fabrica()
{
    static std::function<std::unique_ptr<EscritorNFPaulista>()> f;
    return f;
}

} // namespace

std::unique_ptr<EscritorNFPaulista> CriaEscritorNFPaulista()
{
    if (fabrica())
        return fabrica()();
    return std::make_unique<EscritorCat10207>();
}

void instalaEscritorNFPaulista(std::function<std::unique_ptr<EscritorNFPaulista>()> f)
{
    fabrica() = std::move(f);
}

RecusaNFPaulista ConfereParametrosNFPaulista(const ParametrosNFPaulista &p)
{
    if (p.pasta.trimmed().isEmpty())
        return {u"Informe o diretório de saída"_s, u"edtArqSaida"_s};
    if (p.dataFim.date() < p.dataIni)
        return {u"A data final não pode ser anterior à data inicial."_s, u"dtpDtFim"_s};
    return {};
}

QString LogArgumentosNFPaulista(int tipo, const QStringList &valores)
{
    const QStringList &nomes = rotulos(tipo);
    QStringList linhas;
    for (qsizetype i = 0; i < valores.size(); ++i)
        linhas << u"    %1: %2"_s.arg(nomes.value(i), valores[i]);
    return linhas.join(u'\r');
}

QString ArquivoSaidaNFPaulista(const QString &pasta, bool sucesso)
{
    return pasta + (sucesso ? u"NFPaulista.txt"_s : u"erro_NFPaulista.txt"_s);
}

ResultadoNFPaulista GeraArquivoNFPaulista(db::Database &db, const ParametrosNFPaulista &p,
                                          EscritorNFPaulista &escritor, const LogSintegra &log,
                                          const std::function<void(const QString &)> &aviso)
{
    ResultadoNFPaulista r;
    const auto agora = [] { return QDateTime::currentDateTime().toString(u"dd/MM/yyyy hh:mm:ss"_s); };
    log(u"Geração de arquivo magnético do Nota Fiscal Paulista iniciada em "_s + agora(),
        CorLogSintegra::Azul);
    if (QFileInfo(p.pasta).isFile()) {
        log(u"Arquivo de saída existente excluído: "_s + p.pasta, CorLogSintegra::Vermelho);
        QFile::remove(p.pasta);
    }
    escritor.Inicia(p.pasta, p.pastaPrograma);

    QSqlQuery filial = db.exec(u"SELECT CNPJ FROM TDIVISAO WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                               {p.empresa, p.filial});
    const QString cnpj = filial.next() ? filial.value(0).toString() : QString();
    filial.finish();
    const QStringList r10{u"1,00"_s, digitos(cnpj), p.dataIni.toString(u"dd/MM/yyyy"_s),
                          p.dataFim.date().toString(u"dd/MM/yyyy"_s)};
    if (escritor.Registro(10, r10) != -1) {
        log(u"1 Registro tipo 10 gerado com sucesso."_s, CorLogSintegra::Verde);
        ++r.gravados;
    } else {
        log(u"Erro durante criação do Registro tipo 10.\r Log de Erros: \r"_s +
                LogArgumentosNFPaulista(10, r10),
            CorLogSintegra::Vermelho);
        ++r.recusados;
    }

    const db::RowSet notas =
        SP_ERP_CONSCAT20_SAIDA(db, p.empresa, p.filial, p.dataIni, p.dataFim.date());
    std::array<int, 5> contagem{};
    std::array<bool, 5> ligado{};
    // Calls one per-invoice record; false when refused.
    const auto grava = [&](int indice, const QStringList &valores) {
        const int tipo = 20 + indice * 10;
        if (escritor.Registro(tipo, valores) != -1) {
            ++contagem[indice];
            return true;
        }
        ++r.recusados;
        log(QString::number(r.recusados) + QString::fromUtf8(kTextoRecusado[indice]) +
                u"\r Log de Erros: "_s + LogArgumentosNFPaulista(tipo, valores),
            CorLogSintegra::Vermelho);
        return false;
    };
    for (qsizetype i = 0; i < notas.size(); ++i) {
        const int lanc = notas.value(i, u"COD_LANC"_s).toInt();
        const bool notaCancelada = texto(notas, i, "FLAG").trimmed() == u"C"_s;
        std::array<bool, 5> recusado{};
        recusado[0] = !grava(0, registro20(notas, i));
        const db::RowSet itens = SP_ERP_CONSCAT30_SAIDA(db, p.empresa, p.filial, lanc);
        // An invoice without items takes its own mark.
        const bool itensCancelados = itens.isEmpty()
                                         ? notaCancelada
                                         : texto(itens, 0, "FLAG").trimmed() == u"C"_s;
        if (!itensCancelados) {
            for (qsizetype k = 0; k < itens.size(); ++k)
                recusado[1] = !grava(1, registro30(itens, k));
        }
        const db::RowSet totais = SP_ERP_CONSCAT40_SAIDA(db, p.empresa, p.filial, lanc);
        if (!itensCancelados && !totais.isEmpty())
            recusado[2] = !grava(2, registro40(totais));
        if (!notaCancelada) {
            recusado[3] = !grava(3, registro50());
            recusado[4] = !grava(4, {QString(), QString(), QString()});
        }
        for (int t = 0; t < 4; ++t)
            ligado[t] = recusado[t] ? false : (ligado[t] || contagem[t] > 0);
        ligado[4] = !recusado[4];
    }
    for (int t = 0; t < 5; ++t) {
        if (ligado[t])
            log(QString::number(contagem[t]) + QString::fromUtf8(kTextoGerado[t]),
                CorLogSintegra::Verde);
        r.gravados += contagem[t];
    }
    r.sucesso = ligado[4];

    const bool gravou90 = escritor.Registro(90, {}) != -1;
    if (!gravou90)
        r.sucesso = false;
    escritor.Finaliza();
    aviso(u"Verifique os arquivo de saída em "_s + p.pasta);
    if (gravou90) {
        log(u"1 Registro tipo 90 gerado com sucesso."_s, CorLogSintegra::Verde);
        ++r.gravados;
    } else {
        log(u"Erro durante criação do Registro tipo 90.\r Log de Erros: \r"_s,
            CorLogSintegra::Vermelho);
        ++r.recusados;
    }
    if (r.gravados > 0)
        log(QString::number(r.gravados) + u" Registro(s) gerado(s) com sucesso."_s,
            CorLogSintegra::Azul);
    if (r.recusados > 0)
        log(QString::number(r.recusados) + u" Registro(s) não gerado(s) por Erro."_s,
            CorLogSintegra::Azul);
    log(u"Geração de arquivo magnético do Nota Fiscal Paulista concluída em "_s + agora(),
        CorLogSintegra::Azul);
    return r;
}

} // namespace tarvo::taxbooks
