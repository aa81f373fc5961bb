#include "taxbooks/efd/sped_bloco_k.h"

#include "framework/db/database.h"

#include <QSqlQuery>

namespace tarvo::taxbooks::efd {

namespace {

QString s(const char *t)
{
    return QString::fromUtf8(t);
}

QString chave(const QVariant &ordem, const QVariant &produto)
{
    return textoSped(ordem) + u'\x1f' + textoSped(produto);
}

// A correction quantity goes only when above 0.
QVariant quantidade(const db::RowSet &r, qsizetype i, const char *coluna)
{
    const QVariant v = r.value(i, s(coluna));
    return v.toDouble() > 0 ? v : QVariant();
}

QVariant data(const db::RowSet &r, qsizetype i, const char *coluna)
{
    const QDate d = dataSped(r.value(i, s(coluna)));
    return d.isValid() ? QVariant(d) : QVariant();
}

} // namespace

bool ordemFinalizadaK230(const QString &finalizado)
{
    return finalizado.trimmed() == u"S";
}

void BlocoKSped::anota(const db::RowSet &r, std::initializer_list<const char *> colunasItem)
{
    const bool comParticipante = r.columnIndex(s("COD_PART")) >= 0;
    for (qsizetype i = 0; i < r.size(); ++i) {
        for (const char *c : colunasItem)
            if (!textoSped(r, i, c).isEmpty())
                itens_.insert(textoSped(r, i, c));
        if (comParticipante && !textoSped(r, i, "COD_PART").isEmpty())
            participantes_.insert(textoSped(r, i, "COD_PART"));
    }
}

void BlocoKSped::filhos(const db::RowSet &r, QHash<QString, QList<qsizetype>> &porPai,
                        const char *ordem, const char *produto)
{
    for (qsizetype i = 0; i < r.size(); ++i)
        porPai[chave(r.value(i, s(ordem)), r.value(i, s(produto)))].append(i);
}

void BlocoKSped::carrega()
{
    const TParamGeracao &p = ctx_.param;
    QString saldoPositivo;
    int tipoDataK230 = 0;
    {
        QSqlQuery q = ctx_.db.exec(s("SELECT CONSIDERA_CODPROD_ALFANUMERICO FROM NF_PARAMETROS"
                                     " WHERE COD_EMP = ?"),
                                   {p.empresa});
        alfanumerico_ =
            q.next() && !textoSped(q.value(0)).isEmpty() ? textoSped(q.value(0)) : s("N");
        QSqlQuery e = ctx_.db.exec(s("SELECT BLOCO_K_SALDO_POSITIVO, DATA_REG_K230 FROM"
                                     " NF_PARAM_EFDPISCOFINS WHERE COD_EMP = ?"),
                                   {p.empresa});
        if (e.next()) {
            saldoPositivo = textoSped(e.value(0));
            tipoDataK230 = e.value(1).toInt();
        }
    }
    // from layout 17 on the K010 row switches the period and the stock, K100's before it
    const bool periodo = p.marcado(ctx_.k010 ? s("K010") : s("K100"));
    if (ctx_.k010 && periodo) {
        QSqlQuery k = ctx_.db.exec(s("SELECT LEIAUTE_K010 FROM NF_PARAM_SPED_FILIAL"
                                     " WHERE COD_EMP = ? AND COD_DIV = ?"),
                                   {p.empresa, p.CodFilial});
        tipoLeiaute_ = k.next() && k.value(0).toInt() != 0 ? s("1") : s("0");
    }
    if (periodo) {
        k200_ = pesquisaSped(ctx_.param, s("Erro na pesquisa do Registro K200. Msg Org: "), [&] {
            return PRC_ERP_CONS_K200(ctx_.db, {.PCOD_EMP = p.empresa,
                                               .PCOD_DIV = p.CodFilial,
                                               .PCOD_PROD_STRING = alfanumerico_,
                                               .PMES_ANO = mesAnoBlocoK(p.DataFinal),
                                               .PSALDO_POSITIVO = saldoPositivo});
        });
        anota(k200_, {"COD_ITEM"});
    }
    if (p.marcado(s("K220"))) {
        k220_ = pesquisaSped(ctx_.param, s("Erro na pesquisa do Registro K220. Msg Org: "), [&] {
            return PRC_ERP_CONS_K220(ctx_.db, {.PCOD_EMP = p.empresa,
                                               .PCOD_DIV = p.CodFilial,
                                               .PCOD_PROD_STRING = alfanumerico_,
                                               .PDT_INI = p.DataInicial,
                                               .PDT_FIM = p.DataFinal});
        });
        anota(k220_, {"COD_ITEM_ORI", "COD_ITEM_DEST"});
    }
    if (p.marcado(s("K230"))) {
        k230_ =
            pesquisaSped(ctx_.param, s("Erro na pesquisa do Registro K230. Msg.Original: "), [&] {
                return ctx_.param.rotinas.K230(ctx_.db, {.PCOD_EMP = p.empresa,
                                                         .PCOD_DIV = p.CodFilial,
                                                         .PCOD_PROD_STRING = alfanumerico_,
                                                         .PDT_INI = p.DataInicial,
                                                         .PDT_FIM = p.DataFinal,
                                                         .PTIPO_DATA = tipoDataK230});
            });
        k235_ =
            pesquisaSped(ctx_.param, s("Erro na pesquisa do Registro K235. Msg.Original: "), [&] {
                return ctx_.param.rotinas.K235(ctx_.db, {.PCOD_EMP = p.empresa,
                                                         .PCOD_DIV = p.CodFilial,
                                                         .PCOD_PROD_STRING = alfanumerico_,
                                                         .PDT_INI = p.DataInicial,
                                                         .PDT_FIM = p.DataFinal});
            });
        anota(k230_, {"COD_ITEM"});
        anota(k235_, {"COD_ITEM", "COD_INS_SUBST"});
        filhos(k235_, k235DoPai_, "COD_DOC_OP", "COD_PROD_OP");
    }
    if (p.marcado(s("K250"))) {
        k250_ =
            pesquisaSped(ctx_.param, s("ERRO na pesquisa do Registro K250!\rMsg.Original: "), [&] {
                return PRC_ERP_CONS_K250(ctx_.db, {.PCOD_EMP = p.empresa,
                                                   .PCOD_DIV = p.CodFilial,
                                                   .PCOD_PROD_STRING = alfanumerico_,
                                                   .PDT_INI = p.DataInicial,
                                                   .PDT_FIM = p.DataFinal});
            });
        k255_ =
            pesquisaSped(ctx_.param, s("ERRO na pesquisa do Registro K255!\rMsg.Original: "), [&] {
                return PRC_ERP_CONS_K255(ctx_.db, {.PCOD_EMP = p.empresa,
                                                   .PCOD_DIV = p.CodFilial,
                                                   .PCOD_PROD_STRING = alfanumerico_,
                                                   .PDT_INI = p.DataInicial,
                                                   .PDT_FIM = p.DataFinal});
            });
        anota(k250_, {"COD_ITEM"});
        anota(k255_, {"COD_ITEM", "COD_INS_SUBST"});
        filhos(k255_, k255DoPai_, "COD_DOC_OP", "COD_PROD_OP");
    }
    if (p.marcado(s("K270"))) {
        k270_ =
            pesquisaSped(ctx_.param, s("ERRO na pesquisa do Registro K270!\rMsg.Original: "), [&] {
                return PRC_ERP_CONS_K270(ctx_.db, p.empresa, p.CodFilial, alfanumerico_,
                                         p.DataInicial);
            });
        k275_ =
            pesquisaSped(ctx_.param, s("ERRO na pesquisa do Registro K275!\rMsg.Original: "), [&] {
                return PRC_ERP_CONS_K275(ctx_.db, {.PCOD_EMP = p.empresa,
                                                   .PCOD_DIV = p.CodFilial,
                                                   .PCOD_PROD_STRING = alfanumerico_,
                                                   .PDATA = p.DataInicial});
            });
        anota(k270_, {"COD_ITEM"});
        anota(k275_, {"COD_ITEM", "COD_INS_SUBST"});
        filhos(k275_, k275DoPai_, "COD_CONTROLE", "COD_PROD_NEG");
    }
    if (p.marcado(s("K280"))) {
        k280_ =
            pesquisaSped(ctx_.param, s("ERRO na pesquisa do Registro K280!\rMsg.Original: "), [&] {
                return PRC_ERP_CONS_K280(ctx_.db, p.empresa, p.CodFilial, alfanumerico_,
                                         p.DataInicial);
            });
        anota(k280_, {"COD_ITEM"});
    }
}

bool BlocoKSped::temRegistros() const
{
    for (const db::RowSet *r : {&k200_, &k220_, &k230_, &k250_, &k270_, &k280_})
        if (!r->isEmpty())
            return true;
    return false;
}

void BlocoKSped::escreve(const EscreveSped &registro, jobs::JobControl &ctl)
{
    const TParamGeracao &p = ctx_.param;
    const bool dados = temRegistros();
    registro(s("K001"), {dados ? s("0") : s("1")});
    if (!dados)
        return;
    if (!tipoLeiaute_.isEmpty())
        registro(s("K010"), {tipoLeiaute_});
    // every record of the block sits under the period, so K100 opens whatever follows
    const QDate fim = fimArquivoSped(p.DataFinal);
    registro(s("K100"), {inicioArquivoSped(p.DataInicial), fim});
    ctl.setStatus(s("6/6 - Gerando Registros do Bloco K"));
    ctl.setMaximum(int(k200_.size()));
    for (qsizetype i = 0; i < k200_.size(); ++i) {
        ctl.checkCancel();
        registro(s("K200"), {fim, textoSped(k200_, i, "COD_ITEM"), k200_.value(i, s("QTD")),
                             textoSped(k200_, i, "IND_PROP"), textoSped(k200_, i, "COD_PART")});
        ctl.advance();
    }
    ctl.setStatus(s("6/6 - Gerando Registros do Bloco K - Controle da Produção e do Estoque"));
    ctl.setMaximum(int(k220_.size() + k230_.size()));
    for (qsizetype i = 0; i < k220_.size(); ++i) {
        ctl.checkCancel();
        registro(s("K220"), {data(k220_, i, "DT_MOV"), textoSped(k220_, i, "COD_ITEM_ORI"),
                             textoSped(k220_, i, "COD_ITEM_DEST"), k220_.value(i, s("QTD_ORIG")),
                             k220_.value(i, s("QTD_DEST"))});
        ctl.advance();
    }
    const auto insumos = [&](const char *reg, const db::RowSet &r, const QList<qsizetype> &linhas,
                             const char *dataCol) {
        for (qsizetype j : linhas)
            registro(s(reg), {data(r, j, dataCol), textoSped(r, j, "COD_ITEM"),
                              r.value(j, s("QTD")), textoSped(r, j, "COD_INS_SUBST")});
    };
    for (qsizetype i = 0; i < k230_.size(); ++i) {
        ctl.checkCancel();
        const bool finalizada = ordemFinalizadaK230(textoSped(k230_, i, "FINALIZADO"));
        registro(s("K230"), {data(k230_, i, "DT_INI_OP"),
                             finalizada ? data(k230_, i, "DT_FIN_OP") : QVariant(),
                             textoSped(k230_, i, "COD_DOC_OP"), textoSped(k230_, i, "COD_ITEM"),
                             k230_.value(i, s("QTD_ENC"))});
        // the inputs of this order's product, not of every order of it
        insumos(
            "K235", k235_,
            k235DoPai_.value(chave(k230_.value(i, s("COD_DOC_OP")), k230_.value(i, s("COD_ITEM")))),
            "DT_SAIDA");
        ctl.advance();
    }
    for (qsizetype i = 0; i < k250_.size(); ++i) {
        registro(s("K250"), {data(k250_, i, "DT_PROD"), textoSped(k250_, i, "COD_ITEM"),
                             k250_.value(i, s("QTD"))});
        insumos(
            "K255", k255_,
            k255DoPai_.value(chave(k250_.value(i, s("COD_DOC_OP")), k250_.value(i, s("COD_ITEM")))),
            "DT_CONS");
    }
    for (qsizetype i = 0; i < k270_.size(); ++i) {
        // a K220 correction (origin 5) has no dates
        const bool semDatas = textoSped(k270_, i, "ORIGEM") == u"5";
        registro(s("K270"), {semDatas ? QVariant() : data(k270_, i, "DT_INI_AP"),
                             semDatas ? QVariant() : data(k270_, i, "DT_FIN_AP"),
                             textoSped(k270_, i, "COD_OP_OS"), textoSped(k270_, i, "COD_ITEM"),
                             quantidade(k270_, i, "QTD_COR_POS"),
                             quantidade(k270_, i, "QTD_COR_NEG"), textoSped(k270_, i, "ORIGEM")});
        for (qsizetype j : k275DoPai_.value(
                 chave(k270_.value(i, s("COD_CONTROLE")), k270_.value(i, s("COD_ITEM")))))
            registro(s("K275"),
                     {textoSped(k275_, j, "COD_ITEM"), quantidade(k275_, j, "QTD_COR_POS"),
                      quantidade(k275_, j, "QTD_COR_NEG"), textoSped(k275_, j, "COD_INS_SUBST")});
    }
    for (qsizetype i = 0; i < k280_.size(); ++i)
        registro(s("K280"),
                 {data(k280_, i, "DT_EST"), textoSped(k280_, i, "COD_ITEM"),
                  quantidade(k280_, i, "QTD_COR_POS"), quantidade(k280_, i, "QTD_COR_NEG"),
                  textoSped(k280_, i, "IND_EST"), textoSped(k280_, i, "COD_PART")});
}

} // namespace tarvo::taxbooks::efd
