#include "sales/separacao_automatizada.h"

#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "sales/senhas_liberacao.h"

#include <QSqlQuery>
#include <QStringList>

namespace tarvo::sales {

namespace {

const QString S = QStringLiteral("S");
const QString N = QStringLiteral("N");
const QString C = QStringLiteral("C");

struct Coluna {
    const char *nome;
    QMetaType::Type tipo;
};

// PV_PED_ITEM_AUDITORIA's columns after COD_EMP, COD_PED and ID_AUD, in parameter order.
const Coluna colunasAuditoria[] = {
    {"ITEM", QMetaType::Int},
    {"COD_PROD", QMetaType::Int},
    {"QTD_ANT", QMetaType::Double},
    {"QTD_ATUAL", QMetaType::Double},
    {"VR_UNIT_ANT", QMetaType::Double},
    {"VR_UNIT_ATUAL", QMetaType::Double},
    {"QTDCONF_FAT_ANT", QMetaType::Double},
    {"QTDCONF_FAT_ATUAL", QMetaType::Double},
    {"QTD_VOLUMES_IT_ANT", QMetaType::Double},
    {"QTD_VOLUMES_IT_ATUAL", QMetaType::Double},
    {"ACAO", QMetaType::QString},
    {"ROTINA", QMetaType::QString},
    {"DATA", QMetaType::QDateTime},
    {"COD_USER", QMetaType::Int},
    {"USUARIO", QMetaType::QString},
    {"ESTACAO", QMetaType::QString},
};

enum class Liberacao { Cancelada, Recusada, Concedida };

Liberacao liberaPorSenha(db::Database &db, SenhaLiberacao senha,
                         const PedeSenhaLiberacao &pedeSenha, const QString &titulo,
                         const QString &motivo, const QString &recusa)
{
    const std::optional<QString> digitada = pedeSenha ? pedeSenha(titulo, motivo) : std::nullopt;
    if (!digitada || digitada->isEmpty())
        return Liberacao::Cancelada;
    if (SenhasLiberacao::instancia().Verifica(db, senha, *digitada, motivo) ==
        ResultadoLiberacao::Concedida)
        return Liberacao::Concedida;
    MensagemSistema(recusa, QStringLiteral("E"));
    return Liberacao::Recusada;
}

QString textoAcao(AcaoSeparacao acao)
{
    return acao == AcaoSeparacao::Finalizar ? QStringLiteral("finalizar")
                                            : QStringLiteral("salvar");
}

} // namespace

QString RotinaSeparacaoAutomatizada()
{
    return QStringLiteral("Pedidos - Separação Automatizada de Pedidos");
}

SP_ERP_CONSSEPAUT_Result SP_ERP_CONSSEPAUT(db::Database &db, int PCOD_EMP, const QString &PCOD_BAR)
{
    SP_ERP_CONSSEPAUT_Result result;
    const int empresa = PCOD_EMP;
    const QString codigo = PCOD_BAR.trimmed();
    if (codigo.isEmpty())
        return result;
    // The product's own code first, then its auxiliary packaging codes.
    const QString local = QStringLiteral(" LEFT JOIN CE_LOCAL L ON L.COD_EMP = P.COD_EMP"
                                         " AND L.COD_LOCAL = P.LOCALIZA");
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT P.COD_PROD, 1, L.HAB_CAPTPESO_SEPAUT FROM CE_PRODUTOS P") + local +
            QStringLiteral(" WHERE P.COD_EMP = ? AND P.PROCODBAR = ? ORDER BY P.COD_PROD LIMIT 1"),
        {empresa, codigo});
    if (!q.next()) {
        q = db.exec(QStringLiteral("SELECT P.COD_PROD, B.FATOR, L.HAB_CAPTPESO_SEPAUT"
                                   " FROM CE_PRODUTOS_COD_BARRAS B JOIN CE_PRODUTOS P"
                                   " ON P.COD_EMP = B.COD_EMP AND P.COD_PROD = B.COD_PROD") +
                        local +
                        QStringLiteral(" WHERE B.COD_EMP = ? AND B.COD_BARRAS = ?"
                                       " ORDER BY B.FATOR, P.COD_PROD LIMIT 1"),
                    {empresa, codigo});
        if (!q.next())
            return result;
    }
    result.PCOD_EMP = empresa;
    result.PCOD_PROD = q.value(0).toInt();
    result.PCOD_BAR = codigo;
    result.PPE_QTD = 1.0;
    result.PFATOR = q.value(1).toDouble();
    result.PBALANCA = q.value(2).toString().trimmed() == S ? S : N;
    result.PPESO = 0.0;
    return result;
}

void PRC_ERP_SEPAUT_ITENSPARACONF(db::Database &db, int PCOD_EMP, int PCOD_PED, int PTIPO_CONF)
{
    if (PTIPO_CONF == 0)
        return;
    db::Transaction tx(db);
    const QString codigo = db.dialect().integerCode(QStringLiteral("PV_PED_ITEM.COD_PROD"));
    const QString produto =
        QStringLiteral("SELECT 1 FROM CE_PRODUTOS P WHERE P.COD_EMP = PV_PED_ITEM.COD_EMP"
                       " AND P.COD_PROD = ") +
        codigo;
    db.exec(
        QStringLiteral("UPDATE PV_PED_ITEM SET COD_SET_SEP = CASE"
                       " WHEN NOT EXISTS (%1 AND COALESCE(P.PROCODBAR, '') <> '')"
                       " AND NOT EXISTS (SELECT 1 FROM CE_PRODUTOS_COD_BARRAS B"
                       " WHERE B.COD_EMP = PV_PED_ITEM.COD_EMP"
                       " AND B.COD_PROD = %2) THEN 'C'"
                       " WHEN EXISTS (%1 AND P.FAT_OBRGMULTUNDSAUX = 'S' AND P.PE_QTD > 0)"
                       " THEN 'D' ELSE 'E' END"
                       " WHERE COD_EMP = ? AND COD_PED = ? AND COALESCE(CANCELADO, 'N') <> 'S'")
            .arg(produto, codigo),
        {PCOD_EMP, PCOD_PED});
    tx.commit();
}

void PRC_ERP_INSERE_PV_PED_ITEM_AUDITORIA(db::Database &db,
                                          const PRC_ERP_INSERE_PV_PED_ITEM_AUDITORIA_Args &args)
{
    db::Transaction tx(db);
    const int empresa = args.PCOD_EMP;
    QStringList nomes{QStringLiteral("COD_EMP"), QStringLiteral("COD_PED"),
                      QStringLiteral("ID_AUD")};
    QVariantList valores{empresa, args.PCOD_PED,
                         app::ProximoCodigoEmpresa(db, QStringLiteral("ID_AUD"),
                                                   QStringLiteral("PV_PED_ITEM_AUDITORIA"),
                                                   empresa)};
    for (const Coluna &c : colunasAuditoria)
        nomes << QString::fromLatin1(c.nome);
    // In the order of colunasAuditoria.
    valores << args.PITEM << args.PCOD_PROD << args.PQTD_ANT << args.PQTD_ATUAL
            << args.PVR_UNIT_ANT << args.PVR_UNIT_ATUAL << args.PQTDCONF_FAT_ANT
            << args.PQTDCONF_FAT_ATUAL << args.PQTD_VOLUMES_IT_ANT << args.PQTD_VOLUMES_IT_ATUAL
            << args.PACAO << args.PROTINA << args.PDATA << args.PCOD_USER << args.PUSUARIO
            << args.PESTACAO;
    QStringList marcas;
    for (qsizetype i = 0; i < nomes.size(); ++i)
        marcas << QStringLiteral("?");
    db.exec(QStringLiteral("INSERT INTO PV_PED_ITEM_AUDITORIA (%1) VALUES (%2)")
                .arg(nomes.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
            valores);
    tx.commit();
}

bool ValidaTamanhoCodigoBarras(const QString &codigo, const QString &OBRIGA_CODBARRAS_PROD_SPAUT,
                               const QString &TAM_COD_BARRAS_SEP_AUTO)
{
    if (OBRIGA_CODBARRAS_PROD_SPAUT.trimmed() != S)
        return true;
    const QStringList tamanhos = TAM_COD_BARRAS_SEP_AUTO.split(QLatin1Char(','));
    for (const QString &t : tamanhos) {
        bool ok = false;
        if (t.trimmed().toInt(&ok) == codigo.size() && ok)
            return true;
    }
    return false;
}

TRyProductDetails ConsultaCodigoBarrasSeparacao(db::Database &db, int empresa,
                                                const QString &codigo)
{
    const SP_ERP_CONSSEPAUT_Result r = SP_ERP_CONSSEPAUT(db, empresa, codigo.trimmed());
    TRyProductDetails d;
    d.COD_EMP = r.PCOD_EMP.value_or(0);
    d.COD_PROD = r.PCOD_PROD.value_or(0);
    d.COD_BAR = r.PCOD_BAR.value_or(QString());
    d.PE_QTD = r.PPE_QTD.value_or(1);
    d.FATOR = r.PFATOR.value_or(1);
    d.PESO = r.PPESO.value_or(0);
    d.BALANCA = r.PBALANCA.value_or(QString()).trimmed() == S;
    return d;
}

int ProximoItemPendenteMesmoProduto(const QList<ItemSeparacao> &itens, int indice)
{
    const ItemSeparacao &atual = itens.at(indice);
    if (atual.QTD > atual.QTDCONF_FAT)
        return indice;
    for (int i = indice + 1; i < itens.size(); ++i) {
        const ItemSeparacao &outro = itens.at(i);
        if (outro.COD_PROD == atual.COD_PROD && outro.QTD > outro.QTDCONF_FAT)
            return i;
    }
    return indice;
}

ConferenciaCodigoBarras ConfereItemPorCodigoBarras(const QList<ItemSeparacao> &itens,
                                                   const TRyProductDetails &produto,
                                                   int PROD_PARA_CONF,
                                                   std::optional<double> quantidadeDigitada)
{
    ConferenciaCodigoBarras r;
    int primeiro = -1;
    for (int i = 0; i < itens.size(); ++i) {
        if (produto.COD_PROD != 0 && itens.at(i).COD_PROD == produto.COD_PROD) {
            primeiro = i;
            break;
        }
    }
    if (primeiro < 0) {
        r.mensagem = QStringLiteral("Produto não relacionado no pedido");
        r.limpaCodigo = true;
        return r;
    }
    const ItemSeparacao &achado = itens.at(primeiro);
    if (achado.CANCELADO.trimmed() == S) {
        r.mensagem = QStringLiteral("Produto Cancelado");
        return r;
    }
    if (PROD_PARA_CONF != 0 && achado.COD_SET_SEP.trimmed() == C) {
        r.mensagem = QStringLiteral("Produto não relacionado para conferência eletrônica!");
        return r;
    }
    r.indice = ProximoItemPendenteMesmoProduto(itens, primeiro);
    const double antes = itens.at(r.indice).QTDCONF_FAT;
    double depois = antes;
    if (produto.PESO > 0) {
        depois = antes + produto.PESO;
    } else if (produto.BALANCA) {
        r.pesagemPendente = true;
        return r;
    } else if (quantidadeDigitada) {
        depois = *quantidadeDigitada * produto.FATOR * produto.PE_QTD + antes;
    } else {
        depois = produto.FATOR * produto.PE_QTD + antes;
    }
    depois = ArredondaValor(depois, 3);
    if (depois != antes) {
        r.quantidadeLancada = true;
        r.novaQuantidade = depois;
    }
    return r;
}

double ContagemAposPesagem(double contagem, double peso, const QString &LEITURA_PESO_ACUM)
{
    return LEITURA_PESO_ACUM.trimmed() == N ? peso : ArredondaValor(contagem + peso, 3);
}

DivergenciaSeparacao VerificaDivergenciaQuantidades(const QList<ItemSeparacao> &itens,
                                                    AcaoSeparacao acao)
{
    bool diverge = false;
    for (const ItemSeparacao &i : itens) {
        if (i.QTD != i.QTDCONF_FAT && i.Status != QLatin1String(".") &&
            i.COD_SET_SEP.trimmed() != C) {
            diverge = true;
            break;
        }
    }
    DivergenciaSeparacao r;
    r.SP_PED_CPLT = N;
    if (diverge && acao == AcaoSeparacao::Finalizar) {
        if (!ConfirmacaoSistema(
                QStringLiteral("Existem produtos com quantidades divergentes deseja continuar ?"),
                N)) {
            r.continua = false;
            return r;
        }
        diverge = false;
    }
    if (!diverge)
        r.SP_PED_CPLT = S;
    return r;
}

ToleranciaProduto ConsultaToleranciaProduto(db::Database &db, int empresa, int produto)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT FAT_OBRGMULTUNDSAUX, PE_QTD, PERC_TOLERANCIA_FC"
                                         " FROM CE_PRODUTOS WHERE COD_EMP = ? AND COD_PROD = ?"),
                          {empresa, produto});
    ToleranciaProduto t;
    if (q.next()) {
        t.embalagemInteira = q.value(0).toString().trimmed() == S;
        t.PE_QTD = q.value(1).toDouble();
        t.PERC_TOLERANCIA_FC = q.value(2).toDouble();
    }
    return t;
}

std::optional<double> QuantidadeReferencia(const ItemSeparacao &item,
                                           const QString &BLOQ_QTD_CONF_DIF_SOLIC_SEPAUT,
                                           const QString &BLOQ_QTD_CONF_DIF_ATUAL_SEPAUT)
{
    if (BLOQ_QTD_CONF_DIF_SOLIC_SEPAUT.trimmed() != S)
        return std::nullopt;
    if (BLOQ_QTD_CONF_DIF_ATUAL_SEPAUT.trimmed() == N)
        return item.QTD_SOLIC;
    if (BLOQ_QTD_CONF_DIF_ATUAL_SEPAUT.trimmed() == S)
        return item.QTD;
    return std::nullopt;
}

bool ExigeLiberacaoQuantidade(const ItemSeparacao &item, double referencia,
                              const ToleranciaProduto &tolerancia)
{
    if (tolerancia.embalagemInteira) {
        if (item.COD_SET_SEP.trimmed() != QLatin1String("D"))
            return ArredondaValor(item.QTDCONF_FAT, 3) != ArredondaValor(referencia, 3);
        // Without a package size no volume count can match.
        return tolerancia.PE_QTD <= 0 || item.QTD_VOLUMES_IT != item.QTD / tolerancia.PE_QTD;
    }
    const double t = ArredondaValor(referencia * tolerancia.PERC_TOLERANCIA_FC / 100, 3);
    const double contagem = ArredondaValor(item.QTDCONF_FAT, 3);
    return contagem < ArredondaValor(referencia - t, 3) ||
           contagem > ArredondaValor(referencia + t, 3);
}

bool ValidaQuantidadesConferidas(db::Database &db, int empresa, QList<ItemSeparacao> &itens,
                                 const ParametrosConferencia &parametros, AcaoSeparacao acao,
                                 const PassosConferencia &passos)
{
    for (int i = 0; i < itens.size(); ++i) {
        ItemSeparacao &item = itens[i];
        if (item.COD_SET_SEP.trimmed() == C) {
            item.QTDCONF_FAT = item.QTD;
            if (passos.confirmaQuantidadePedido)
                passos.confirmaQuantidadePedido(i);
            continue;
        }
        if (item.QTDCONF_FAT == 0) {
            if (item.CANCELADO.trimmed() == N && parametros.BLOQ_PED_ITEM_N_CONF.trimmed() == S) {
                MensagemSistema(QStringLiteral("Não é possivel ") + textoAcao(acao) +
                                    QStringLiteral(" o pedido de venda pois há itens com "
                                                   "quantidade não conferida!"),
                                QStringLiteral("I"));
                return false;
            }
            continue;
        }
        const std::optional<double> referencia =
            QuantidadeReferencia(item, parametros.BLOQ_QTD_CONF_DIF_SOLIC_SEPAUT,
                                 parametros.BLOQ_QTD_CONF_DIF_ATUAL_SEPAUT);
        if (referencia &&
            ExigeLiberacaoQuantidade(item, *referencia,
                                     ConsultaToleranciaProduto(db, empresa, item.COD_PROD))) {
            const bool solicitada = parametros.BLOQ_QTD_CONF_DIF_ATUAL_SEPAUT.trimmed() == N;
            const QString motivo =
                (solicitada ? QStringLiteral("Senha para desbloqueio qtd. conferida diferente da "
                                             "qtd. solicitada, produto ")
                            : QStringLiteral("Senha para desbloqueio qtd. conferida diferente da "
                                             "qtd. atual do pedido, produto ")) +
                item.DESCRICAO;
            if (liberaPorSenha(db, SenhaLiberacao::QtdConferidaSeparacao, passos.pedeSenha,
                               QStringLiteral(":: Desbloquear divergência de quantidade ::"),
                               motivo,
                               QStringLiteral("Senha inválida, não é possível ") + textoAcao(acao) +
                                   QStringLiteral(" o pedido de venda!")) != Liberacao::Concedida)
                return false;
        }
        item.QTD = item.QTDCONF_FAT;
        if (passos.aplicaContagem)
            passos.aplicaContagem(i);
    }
    return true;
}

FatoresItem AtualizaFatoresItem(double QTD, double FATOR, const QString &FATORUN, double PE_QTD,
                                const QString &PE_UNID)
{
    FatoresItem f;
    if (FATOR > 0) {
        const double caixas = ArredondaValor(QTD / FATOR, 0);
        if (caixas > 0) {
            f.FATOR_QTD = caixas;
            f.FATOR_UND = FATORUN;
        }
    }
    if (PE_QTD > 0) {
        const double pacotes = ArredondaValor(QTD / PE_QTD, 0);
        if (pacotes > 0) {
            f.PE_QTD = pacotes;
            f.PE_UND = PE_UNID;
        }
    }
    return f;
}

std::optional<QString> VolumeCaixasPaletes(const QString &CXAPAL)
{
    if (CXAPAL.contains(QLatin1Char('/'))) {
        int partes = 0;
        for (const QString &p : CXAPAL.split(QLatin1Char('/')))
            if (!p.trimmed().isEmpty())
                ++partes;
        return QString::number(partes);
    }
    if (!CXAPAL.trimmed().isEmpty())
        return QStringLiteral("1");
    return std::nullopt;
}

bool LimpaItemSeparacao(db::Database &db, ItemSeparacao &item,
                        const QString &BLOQ_BOTAO_LIMPAR_SEPAUT,
                        const PedeSenhaLiberacao &pedeSenha,
                        QList<AuditoriaItemSeparacao> &pendentes)
{
    if (BLOQ_BOTAO_LIMPAR_SEPAUT.trimmed() == S &&
        liberaPorSenha(db, SenhaLiberacao::LimparSeparacao, pedeSenha,
                       QStringLiteral(":: Desbloquear limpeza do item ::"),
                       QStringLiteral("Senha para desbloqueio da limpeza do item"),
                       QStringLiteral("Senha inválida!")) != Liberacao::Concedida)
        return false;
    AuditoriaItemSeparacao a;
    a.ITEM = item.ITEM;
    a.COD_PROD = item.COD_PROD;
    a.DESCRICAO = item.DESCRICAO;
    a.QTD_ANT = a.QTD_ATUAL = item.QTD;
    a.VR_UNIT_ANT = a.VR_UNIT_ATUAL = item.VR_UNIT;
    a.QTDCONF_FAT_ANT = item.QTDCONF_FAT;
    a.QTDCONF_FAT_ATUAL = 0;
    a.QTD_VOLUMES_IT_ANT = a.QTD_VOLUMES_IT_ATUAL = item.QTD_VOLUMES_IT;
    a.ACAO = QStringLiteral("Limpar Item");
    a.DATA = db::DataHoraServidor(db);
    pendentes.append(a);
    item.QTDCONF_FAT = 0;
    return true;
}

QList<AuditoriaItemSeparacao> GravaAuditoriaItensSeparacao(db::Database &db, int empresa,
                                                           int pedido,
                                                           QList<AuditoriaItemSeparacao> &pendentes,
                                                           const OrigemAuditoriaSeparacao &origem,
                                                           QString &falha)
{
    falha.clear();
    if (pendentes.isEmpty())
        return {};
    db::Transaction tx(db);
    const AuditoriaItemSeparacao *atual = nullptr;
    try {
        db::Savepoint sp(db);
        for (const AuditoriaItemSeparacao &a : pendentes) {
            atual = &a;
            PRC_ERP_INSERE_PV_PED_ITEM_AUDITORIA(db, {.PCOD_EMP = empresa,
                                                      .PCOD_PED = pedido,
                                                      .PITEM = a.ITEM,
                                                      .PCOD_PROD = a.COD_PROD,
                                                      .PQTD_ANT = a.QTD_ANT,
                                                      .PQTD_ATUAL = a.QTD_ATUAL,
                                                      .PVR_UNIT_ANT = a.VR_UNIT_ANT,
                                                      .PVR_UNIT_ATUAL = a.VR_UNIT_ATUAL,
                                                      .PQTDCONF_FAT_ANT = a.QTDCONF_FAT_ANT,
                                                      .PQTDCONF_FAT_ATUAL = a.QTDCONF_FAT_ATUAL,
                                                      .PQTD_VOLUMES_IT_ANT = a.QTD_VOLUMES_IT_ANT,
                                                      .PQTD_VOLUMES_IT_ATUAL =
                                                          a.QTD_VOLUMES_IT_ATUAL,
                                                      .PACAO = a.ACAO.left(200),
                                                      .PROTINA = RotinaSeparacaoAutomatizada(),
                                                      .PDATA = a.DATA,
                                                      .PCOD_USER = origem.COD_USER,
                                                      .PUSUARIO = origem.USUARIO.left(60),
                                                      .PESTACAO = origem.ESTACAO.left(60)});
        }
        sp.release();
    } catch (const std::exception &e) {
        const QString texto = dynamic_cast<const Error *>(&e)
                                  ? static_cast<const Error &>(e).message()
                                  : QString::fromUtf8(e.what());
        falha = QStringLiteral("Erro ao inserir auditoria do produto ") +
                (atual ? atual->DESCRICAO : QString()) + QStringLiteral(". Msg.Orig.:") + texto;
        return {};
    }
    tx.commit();
    QList<AuditoriaItemSeparacao> gravadas;
    gravadas.swap(pendentes);
    return gravadas;
}

} // namespace tarvo::sales
