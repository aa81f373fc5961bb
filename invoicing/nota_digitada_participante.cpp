#include "invoicing/nota_digitada_participante.h"

#include "framework/core/errors.h"
#include "framework/core/number_text.h"
#include "framework/core/validators.h"
#include "framework/db/database.h"

#include <QSqlQuery>

namespace tarvo::invoicing {

using namespace Qt::StringLiterals;

namespace {

// Stored formatted or bare: only the digits count.
bool documentoValido(const QString &documento)
{
    try {
        return ValidaCPFCNPJ(RetiraPontuacao(documento).trimmed()).trimmed().size() == 1;
    } catch (const Error &) {
        return false;
    }
}

} // namespace

QString TipoParticipantePorCfop(const QString &est, const QString &estorno)
{
    const bool entrada = est.trimmed() == u"E"_s;
    const bool devolucao = estorno.trimmed() == u"S"_s;
    return entrada != devolucao ? u"F"_s : u"C"_s;
}

OperacaoCfop LeOperacaoCfop(db::Database &db, int empresa, const QString &cfop)
{
    QSqlQuery q = db.exec(u"SELECT EST, ESTORNO, FORA_ESTADO, TRANSFERENCIA FROM TCFO"
                          " WHERE COD_EMP = ? AND COD_FISCAL = ?"_s,
                          {empresa, cfop.trimmed()});
    OperacaoCfop op;
    if (q.next()) {
        op.existe = true;
        op.est = q.value(0).toString().trimmed();
        op.estorno = q.value(1).toString().trimmed();
        op.foraEstado = q.value(2).toString().trimmed();
        op.transferencia = q.value(3).toString().trimmed() == u"S"_s;
    }
    return op;
}

std::optional<RecusaNf> EntraParticipante(db::Database &db, NotaDigitada &nota, int codigo,
                                          bool importacao)
{
    const OperacaoCfop op =
        LeOperacaoCfop(db, nota.codEmp, nota.cabecalho.value(u"CFOP"_s).toString());
    const QString tipo = TipoParticipantePorCfop(op.est, op.estorno);
    const bool cliente = tipo == u"C"_s;
    QSqlQuery q = db.exec(cliente ? u"SELECT CNPJ, CPG, TIPO_VENDA FROM TCLIENTES"
                                    " WHERE COD_EMP = ? AND COD_CLI = ?"_s
                                  : u"SELECT CNPJ, CPG, '' FROM TFORNECEDOR"
                                    " WHERE COD_EMP = ? AND COD_FORN = ?"_s,
                          {nota.codEmp, codigo});
    nota.TipoParticipante.clear();
    if (!q.next())
        return RecusaNf{cliente ? u"Cliente não cadastrado"_s : u"Fornecedor não cadastrado"_s,
                        QLatin1Char('I')};
    if (!importacao && !documentoValido(q.value(0).toString())) {
        const bool saidaCliente = cliente && op.est != u"E"_s;
        return RecusaNf{saidaCliente ? u"CNPJ/CPF inválido"_s : u"CNPJ/CPF invalido"_s,
                        QLatin1Char('I')};
    }
    if (cliente && q.value(2).toString().trimmed() == u"2"_s)
        return RecusaNf{u"Não é possível continuar! Cliente com pendência fiscal!"_s,
                        QLatin1Char('E')};
    nota.TipoParticipante = tipo;
    nota.cabecalho.set(u"COD_CLI"_s, codigo);
    nota.cabecalho.set(u"CPG"_s, cliente ? q.value(1) : QVariant(CpgFornecedor));
    return std::nullopt;
}

namespace {

// The party the header CFOP's kind names: its document and own condition.
struct LinhaParticipante {
    QString tipo;
    bool existe = false;
    QString documento;
    QVariant cpg;
    bool saida = false;
};

LinhaParticipante leParticipante(db::Database &db, const NotaDigitada &nota)
{
    const OperacaoCfop op =
        LeOperacaoCfop(db, nota.codEmp, nota.cabecalho.value(u"CFOP"_s).toString());
    LinhaParticipante p;
    p.tipo = TipoParticipantePorCfop(op.est, op.estorno);
    p.saida = op.est != u"E"_s;
    QSqlQuery q = db.exec(p.tipo == u"C"_s ? u"SELECT CNPJ, CPG FROM TCLIENTES"
                                             " WHERE COD_EMP = ? AND COD_CLI = ?"_s
                                           : u"SELECT CNPJ, CPG FROM TFORNECEDOR"
                                             " WHERE COD_EMP = ? AND COD_FORN = ?"_s,
                          {nota.codEmp, nota.cabecalho.value(u"COD_CLI"_s).toInt()});
    if (q.next()) {
        p.existe = true;
        p.documento = q.value(0).toString();
        p.cpg = q.value(1);
    }
    return p;
}

} // namespace

std::optional<RecusaNf> CompletaCondicaoPagamento(db::Database &db, NotaDigitada &nota,
                                                  bool importacao)
{
    if (nota.cabecalho.value(u"CPG"_s).toInt() != 0 || nota.cabecalho.value(u"COD_CLI"_s).isNull())
        return std::nullopt;
    const LinhaParticipante p = leParticipante(db, nota);
    if (!p.existe)
        return std::nullopt;
    if (!importacao && !documentoValido(p.documento)) {
        nota.TipoParticipante.clear();
        return RecusaNf{u"CNPJ/CPF invalido"_s, QLatin1Char('I')};
    }
    nota.TipoParticipante = p.tipo;
    nota.cabecalho.set(u"CPG"_s, p.tipo == u"C"_s ? p.cpg : QVariant(CpgFornecedor));
    return std::nullopt;
}

ParticipanteLancamento CarregaParticipanteLancamento(db::Database &db, NotaDigitada &nota,
                                                     bool importacao)
{
    ParticipanteLancamento out;
    const LinhaParticipante p = leParticipante(db, nota);
    const QVariant cpg = nota.cabecalho.value(u"CPG"_s);
    out.condicao = !cpg.isNull() && cpg.toInt() >= 1 ? cpg : p.cpg;
    if (!p.existe) {
        nota.TipoParticipante.clear();
        out.recusa = RecusaNf{p.tipo == u"C"_s ? u"Cliente não cadastrado"_s
                                               : u"Fornecedor não cadastrado"_s,
                              QLatin1Char('I')};
        return out;
    }
    if (!importacao && !documentoValido(p.documento)) {
        nota.TipoParticipante.clear();
        out.recusa = RecusaNf{p.tipo == u"C"_s && p.saida ? u"CNPJ/CPF inválido"_s
                                                          : u"CNPJ/CPF invalido"_s,
                              QLatin1Char('I')};
        return out;
    }
    nota.TipoParticipante = p.tipo;
    return out;
}

bool ValidaCFOPTrans(db::Database &db, int empresa, const QVariant &cfop)
{
    if (cfop.isNull())
        return false;
    return db
        .scalar(u"SELECT COUNT(*) FROM TCFO WHERE COD_EMP = ? AND COD_FISCAL = ?"
                " AND TRANSFERENCIA = 'S' AND EST = 'S'"_s,
                {empresa, cfop.toString().trimmed()})
        .toInt() > 0;
}

bool CalculaDifalConsumidorFinal(db::Database &db, int empresa, int codCli, int codTratFisc)
{
    QSqlQuery cli = db.exec(u"SELECT CONTRIBUINTE_ICMS, UF FROM TCLIENTES"
                            " WHERE COD_EMP = ? AND COD_CLI = ?"_s,
                            {empresa, codCli});
    if (!cli.next())
        return false;
    QSqlQuery trat = db.exec(u"SELECT COD_FISCAL, IND_FINAL FROM NF_TRAT_FISC"
                             " WHERE COD_EMP = ? AND COD_TRAT_FISC = ?"_s,
                             {empresa, codTratFisc});
    if (!trat.next())
        return false;
    const OperacaoCfop op = LeOperacaoCfop(db, empresa, trat.value(0).toString());
    if (!op.existe || cli.value(0).toString().trimmed() != u"N"_s ||
        cli.value(1).toString().trimmed() == u"EX"_s || op.foraEstado != u"S"_s)
        return false;
    const int indFinal = trat.value(1).toInt();
    return indFinal == 1 || indFinal == 2;
}

} // namespace tarvo::invoicing
