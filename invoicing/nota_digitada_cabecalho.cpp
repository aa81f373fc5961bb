#include "invoicing/nota_digitada_cabecalho.h"

#include "framework/db/database.h"
#include "framework/db/index_lead.h"
#include "invoicing/nota_digitada_participante.h"
#include "invoicing/nota_por_numero.h"

#include <QSqlQuery>

namespace tarvo::invoicing {

using namespace Qt::StringLiterals;

namespace {

QString aparado(const QSqlQuery &q, int coluna)
{
    return q.value(coluna).toString().trimmed();
}

} // namespace

QList<QPair<QString, int>> ModalidadesFrete()
{
    return {{u"Contratação Remetente (CIF)"_s, 0},
            {u"Contratação Destinatário (FOB)"_s, 1},
            {u"Contratação Terceiros"_s, 2},
            {u"Transporte Próprio (Remetente)"_s, 3},
            {u"Transporte Próprio (Destinatário)"_s, 4},
            {u"Sem Frete"_s, FreteSemFrete}};
}

TratamentoNota LeTratamentoNota(db::Database &db, int empresa, int codTratFisc)
{
    QSqlQuery q =
        db.exec(u"SELECT COD_FISCAL, TRIB_PIS_COFINS, CST_PIS, CST_COFINS, TRIB_IPI,"
                " IPI, INCENTIVO_FISCAL, RED_BAS_CALC_FE, HAB_CRED_ATIVO_IMOB,"
                " TIPO_CRED_ATIVO_IMOB, RESSARCIMENTO_ST, LEI_TRANSPARENCIA, IND_FINAL, IND_PRES"
                " FROM NF_TRAT_FISC"
                " WHERE COD_EMP = ? AND COD_TRAT_FISC = ?"_s,
                {empresa, codTratFisc});
    TratamentoNota t;
    if (!q.next())
        return t;
    t.existe = true;
    t.codFiscal = aparado(q, 0);
    t.tribPisCofins = aparado(q, 1);
    t.cstPis = aparado(q, 2);
    t.cstCofins = aparado(q, 3);
    t.tribIpi = aparado(q, 4);
    t.ipi = aparado(q, 5);
    t.incentivoFiscal = aparado(q, 6);
    t.redBasCalcFe = aparado(q, 7);
    t.habCredAtivoImob = aparado(q, 8);
    t.tipoCredAtivoImob = aparado(q, 9);
    t.ressarcimentoSt = aparado(q, 10);
    t.leiTransparencia = aparado(q, 11);
    t.indFinal = q.value(12).toInt();
    t.indPres = q.value(13).toInt();
    return t;
}

bool ExisteIncentivoFiscalNF(db::Database &db, const NotaDigitada &nota)
{
    const int tratamento = nota.cabecalho.value(u"COD_TRAT_FISC"_s).toInt();
    if (LeTratamentoNota(db, nota.codEmp, tratamento).incentivoFiscal.trimmed() != u"S"_s)
        return false;
    QVariantList params{nota.codEmp, nota.codDiv, tratamento};
    QStringList marcas;
    for (const ItemRascunhoNf &ir : nota.itens) {
        bool ok = false;
        const int produto = ir.campos.value(u"PRODUTO"_s).toString().trimmed().toInt(&ok);
        if (ok) {
            params << produto;
            marcas << u"?"_s;
        }
    }
    if (marcas.isEmpty())
        return false;
    QSqlQuery q = db.exec(u"SELECT 1 FROM NF_INCENTIVO_FISCAL_PROD WHERE COD_EMP = ? AND"
                          " COD_DIV = ? AND COD_TRAT_FISC = ? AND ATIVO = 'S' AND COD_LEI IS NULL"
                          " AND COD_PROD IN ("_s +
                              marcas.join(u", "_s) + u")"_s,
                          params);
    return q.next();
}

bool AplicaCFOPDoTratamento(db::Database &db, NotaDigitada &nota, int codTratFisc)
{
    nota.cabecalho.set(u"COD_TRAT_FISC"_s, codTratFisc);
    const TratamentoNota t = LeTratamentoNota(db, nota.codEmp, codTratFisc);
    if (t.existe && !t.codFiscal.isEmpty()) {
        nota.cabecalho.set(u"CFOP"_s, t.codFiscal);
        const OperacaoCfop op = LeOperacaoCfop(db, nota.codEmp, t.codFiscal);
        if (op.existe)
            nota.ForaEstado = op.foraEstado;
    }
    if (!ValidaCFOPTrans(db, nota.codEmp, nota.cabecalho.value(u"CFOP"_s))) {
        nota.cabecalho.set(u"COD_FIL_DEST"_s, QVariant());
        return false;
    }
    nota.cabecalho.set(
        u"COD_FIL_DEST"_s,
        db.scalar(u"SELECT MIN(COD_DIV) FROM TDIVISAO WHERE COD_EMP = ?"_s, {nota.codEmp}));
    return true;
}

SaidaCfop SaiCfopNota(db::Database &db, NotaDigitada &nota)
{
    SaidaCfop s;
    const QString cfop = nota.cabecalho.value(u"CFOP"_s).toString().trimmed();
    if (cfop == u"*"_s)
        return s;
    const TratamentoNota t =
        LeTratamentoNota(db, nota.codEmp, nota.cabecalho.value(u"COD_TRAT_FISC"_s).toInt());
    if (t.codFiscal != cfop) {
        s.recusa = RecusaNf{u"CFO diferente do Tratamento fiscal"_s, QLatin1Char('I')};
        s.focoTratamento = true;
        return s;
    }
    if (cfop.isEmpty()) {
        s.escolheCfo = nota.EmInclusao || nota.EmAlteracao;
        return s;
    }
    const OperacaoCfop op = LeOperacaoCfop(db, nota.codEmp, cfop);
    if (!op.existe) {
        s.recusa = RecusaNf{u"CFO não cadastrado"_s, QLatin1Char('I')};
        return s;
    }
    if (nota.EmInclusao)
        nota.cabecalho.set(u"CPG"_s, QVariant());
    nota.ForaEstado = op.foraEstado;
    if (op.est == u"S"_s && op.estorno == u"S"_s && nota.EmInclusao)
        nota.cabecalho.set(u"CPG"_s, CpgFornecedor);
    s.icmsEditavel = op.estorno == u"S"_s;
    return s;
}

bool CfopImportacao(db::Database &db, int empresa, const QString &cfop)
{
    const QString codigo = cfop.trimmed();
    if (!codigo.startsWith(u'3'))
        return false;
    return db.scalar(u"SELECT HAB_IMPORTACAO FROM TCFO WHERE COD_EMP = ? AND COD_FISCAL = ?"_s,
                     {empresa, codigo})
               .toString()
               .trimmed() == u"S"_s;
}

QString DescricaoCondicaoPagamento(db::Database &db, int empresa, const QVariant &cpg)
{
    if (cpg.isNull())
        return {};
    return db
        .scalar(u"SELECT DESCRICAO FROM TCPG WHERE COD_EMP = ? AND COD_PAGTO = ?"_s,
                {empresa, cpg.toInt()})
        .toString()
        .trimmed();
}

ParticipanteNota LeParticipanteNota(db::Database &db, int empresa, const QString &tipo, int codigo)
{
    QSqlQuery q =
        db.exec(tipo == u"F"_s ? u"SELECT RAZAO_SOCIAL, CNPJ, IE, UF, CIDADE, '' FROM TFORNECEDOR"
                                 " WHERE COD_EMP = ? AND COD_FORN = ?"_s
                               : u"SELECT RAZAO_SOCIAL, CNPJ, IE, UF, CIDADE, OBS_FISCAL"
                                 " FROM TCLIENTES WHERE COD_EMP = ? AND COD_CLI = ?"_s,
                {empresa, codigo});
    ParticipanteNota p;
    if (!q.next())
        return p;
    p.existe = true;
    p.razaoSocial = aparado(q, 0);
    p.cnpj = aparado(q, 1);
    p.ie = aparado(q, 2);
    p.uf = aparado(q, 3);
    p.cidade = aparado(q, 4);
    p.obsFiscal = aparado(q, 5);
    return p;
}

std::optional<RecusaNf> VinculaNFComplementar(db::Database &db, NotaDigitada &nota,
                                              const PesquisaNf &pesquisa, QString &nfComplementada)
{
    nfComplementada.clear();
    nota.cabecalho.set(u"NFE_CHAVEACESSO_NFCOMP"_s, QVariant());
    const int numero = pesquisa.numero.trimmed().toInt();
    // By the key, through its own index (see LocalizaNotaPesquisada).
    QSqlQuery q = pesquisa.tipo == u"CA"_s
                      ? db.exec(u"SELECT NF, FLAG, NFE_CHAVEACESSO FROM NF_LANC WHERE "_s +
                                    db::columnLeadingNoIndex(db, u"COD_EMP"_s) +
                                    u" = ? AND NFE_CHAVEACESSO = ?"_s,
                                {nota.codEmp, pesquisa.chave.trimmed()})
                      : db.exec(u"SELECT NF, FLAG, NFE_CHAVEACESSO FROM NF_LANC WHERE "_s +
                                    CondicaoNotaPorNumero(db, numero, false),
                                {nota.codEmp, pesquisa.filial, numero, pesquisa.serie.trimmed()});
    if (!q.next())
        return RecusaNf{u"Lançamento não encontrado"_s, QLatin1Char('I')};
    const QString nf = q.value(0).toString();
    if (aparado(q, 1) == u"C"_s)
        return RecusaNf{u"NF "_s + nf +
                            u" não pode ser vinculada para complemento de ICMS pois está "
                            "cancelada!"_s,
                        QLatin1Char('I')};
    nfComplementada = nf;
    nota.cabecalho.set(u"NFE_CHAVEACESSO_NFCOMP"_s, aparado(q, 2));
    return std::nullopt;
}

} // namespace tarvo::invoicing
