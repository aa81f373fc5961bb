#include "collection/emissao_boleto.h"

#include "collection/cobranca_rotinas.h"
#include "collection/tdm_cobranca.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/transaction.h"
#include "collection/boleto_numeros.h"
#include "collection/boleto_rotinas.h"
#include "collection/boleto_textos.h"
#include "receivables/cancela_baixa_receber.h"
#include "collection/emissao_boleto_passos.h"
#include "collection/emite_boleto.h"
#include "receivables/tdm_crp.h"
#include "receivables/titulo_pedido.h"

#include <QHash>

#include <cmath>

namespace tarvo::receivables {

namespace {

using namespace Qt::StringLiterals;

QString dataIso(const QDate &d)
{
    return d.isValid() ? d.toString(u"yyyy-MM-dd"_s) : QString();
}

ParcelaEmissao parcelaDe(const db::RowSet &rs, int i)
{
    ParcelaEmissao p;
    p.titulo = rs.value(i, u"TITULO"_s).toInt();
    p.valor = rs.value(i, u"VR_PAR"_s).toDouble();
    p.prcnum = rs.value(i, u"PRCNUM"_s).toInt();
    p.vencimento = rs.value(i, u"DT_VECTO"_s).toDate();
    p.emissao = rs.value(i, u"DATA"_s).toDate();
    p.parcela = rs.value(i, u"PARCELA"_s).toString();
    p.serie = rs.value(i, u"SERIE"_s).toString();
    p.codDiv = rs.value(i, u"COD_DIV"_s).toInt();
    p.parcelaExib = rs.value(i, u"PARCELA_EXIB"_s).toString();
    p.descontoPedido = rs.value(i, u"VR_DESC_ORIG_PEDIDO"_s).toDouble();
    return p;
}

// The instalment search for the whole list: the header's filters, no branch.
PRC_ERP_EMISSAO_BOLETOS_PARCELAS_Args parametrosParcelas(const FiltroEmissaoBoletos &f)
{
    PRC_ERP_EMISSAO_BOLETOS_PARCELAS_Args a;
    a.PCOD_EMP = f.empresa;
    if (f.cliente != 0)
        a.PCOD_CLI = f.cliente;
    a.PAGRUPAMENTO = f.agrupamento;
    a.PFILTRA_VENC = f.filtraVencimento ? u"S"_s : u"N"_s;
    a.PDT_INI_VENC = dataIso(f.vencimentoInicial);
    a.PDT_FIM_VENC = dataIso(f.vencimentoFinal);
    return a;
}

ChaveEmissao chaveDaLinha(const LinhaEmissaoBoleto &l)
{
    ChaveEmissao k;
    k.codDiv = l.codFil;
    k.codBan = l.codBan;
    k.codCar = l.codCar;
    k.cliente = l.cliCod;
    k.codPagto = l.codPagto;
    k.tipo = l.titTip;
    k.vencimento = l.bolDatVct;
    k.titulo = l.titulo;
    k.serie = l.serie;
    k.parcela = l.prcnum;
    return k;
}

ChaveEmissao chaveDaParcela(const db::RowSet &rs, int i)
{
    ChaveEmissao k;
    k.codDiv = rs.value(i, u"COD_DIV"_s).toInt();
    k.codBan = rs.value(i, u"COD_BAN"_s).toString();
    k.codCar = rs.value(i, u"COD_CAR"_s).toString();
    k.cliente = rs.value(i, u"COD_CLI"_s).toInt();
    k.codPagto = rs.value(i, u"COD_PAGTO"_s).toInt();
    k.tipo = rs.value(i, u"TIPO"_s).toString();
    k.vencimento = rs.value(i, u"DT_VECTO"_s).toDate();
    k.titulo = rs.value(i, u"TITULO"_s).toInt();
    k.serie = rs.value(i, u"SERIE"_s).toString();
    k.parcela = rs.value(i, u"PRCNUM"_s).toInt();
    return k;
}

// The columns both the boleto list and the title's boleto data return.
LinhaEmissaoBoleto colunasComuns(const db::RowSet &rs, int i)
{
    const auto t = [&](const char *c) { return rs.value(i, QString::fromLatin1(c)).toString(); };
    LinhaEmissaoBoleto l;
    l.codFil = rs.value(i, u"COD_FIL"_s).toInt();
    l.cliCod = rs.value(i, u"CLICOD"_s).toInt();
    l.cliRazSoc = t("CLIRAZSOC");
    l.cliCpfCnpj = t("CLICPFCNPJ");
    l.cliEnd = t("CLIEND");
    l.cliNum = t("CLINUM");
    l.cliComplemento = t("CLICOMPLEMENTO");
    l.cliBai = t("CLIBAI");
    l.cliCep = t("CLICEP");
    l.cliCid = t("CLICID");
    l.cliUf = t("CLIUF");
    l.codBan = t("COD_BAN");
    l.nomeBan = t("NOME_BAN");
    l.codCar = t("COD_CAR");
    l.nomeCar = t("NOME_CAR");
    l.titTip = t("TITTIP");
    l.codPagto = rs.value(i, u"COD_PAGTO"_s).toInt();
    l.prcnum = rs.value(i, u"PRCNUM"_s).toInt();
    l.serie = t("SERIE");
    l.msgBoleto = t("MSG_BOLETO");
    l.bolSeuNum = t("BOLSEUNUM");
    l.bolVlr = rs.value(i, u"BOLVLR"_s).toDouble();
    l.bolDatVct = rs.value(i, u"BOLDATVCT"_s).toDate();
    l.bolDatEmi = rs.value(i, u"BOLDATEMI"_s).toDate();
    return l;
}

} // namespace

LinhaEmissaoBoleto LinhaEmissaoBoleto::DaLinha(const db::RowSet &rs, int i)
{
    LinhaEmissaoBoleto l = colunasComuns(rs, i);
    l.descCodPagto = rs.value(i, u"DESC_COD_PAGTO"_s).toString();
    l.titulo = rs.value(i, u"TITULO"_s).toInt();
    l.parcelaExib = rs.value(i, u"PARCELA_EXIB"_s).toString();
    return l;
}

LinhaEmissaoBoleto LinhaEmissaoBoleto::DoTitulo(const db::RowSet &rs, int i)
{
    // The title's data carry no payment description nor instalment caption; its number is
    // BOLSEUNUM.
    LinhaEmissaoBoleto l = colunasComuns(rs, i);
    l.titulo = l.bolSeuNum.toInt();
    return l;
}

QList<BoletoEmissao> PesquisaBoletosEmitir(db::Database &db, const FiltroEmissaoBoletos &f)
{
    const db::RowSet rs = PRC_ERP_EMISSAO_BOLETOS(
        db, {.PCOD_EMP = f.empresa,
             .PCOD_CLI = f.cliente != 0 ? std::optional<int>(f.cliente) : std::nullopt,
             .PAGRUPAMENTO = f.agrupamento,
             .PFILTRA_VENC = f.filtraVencimento ? u"S"_s : u"N"_s,
             .PDT_VENC_INI = dataIso(f.vencimentoInicial),
             .PDT_VENC_FIM = dataIso(f.vencimentoFinal)});
    QList<BoletoEmissao> lista;
    QHash<QString, int> linhas;
    for (int i = 0; i < rs.size(); ++i) {
        BoletoEmissao b;
        b.linha = LinhaEmissaoBoleto::DaLinha(rs, i);
        b.linha.titTip = b.linha.titTip.trimmed();
        b.valor = b.linha.bolVlr;
        b.vencimento = b.linha.bolDatVct;
        b.emissao = b.linha.bolDatEmi;
        b.msgBoleto = b.linha.msgBoleto;
        linhas.insert(ChaveGrupoEmissao(f.agrupamento, chaveDaLinha(b.linha)), int(lista.size()));
        lista.append(std::move(b));
    }
    try {
        {
            const db::RowSet ps = PRC_ERP_EMISSAO_BOLETOS_PARCELAS(db, parametrosParcelas(f));
            for (int j = 0; j < ps.size(); ++j) {
                const auto it =
                    linhas.constFind(ChaveGrupoEmissao(f.agrupamento, chaveDaParcela(ps, j)));
                if (it != linhas.constEnd())
                    lista[*it].parcelas.append(parcelaDe(ps, j));
            }
        }
    } catch (const std::exception &e) {
        MensagemSistema(u"ERRO ao pesquisar PARCELAS!\rMsg.Original: "_s + errorMessage(e), u"E"_s);
    }
    return lista;
}

void RecalculaBoletoEmissao(Tdm_crp &crp, BoletoEmissao &b)
{
    double valor = 0, desconto = 0;
    QDate vencimento, emissao;
    for (const ParcelaEmissao &p : std::as_const(b.parcelas)) {
        if (!p.seleciona)
            continue;
        valor = ArredondaValor(valor + p.valor, 2);
        desconto = ArredondaValor(desconto + p.descontoPedido, 2);
        if (!vencimento.isValid() || p.vencimento > vencimento)
            vencimento = p.vencimento;
        if (!emissao.isValid() || p.emissao > emissao)
            emissao = p.emissao;
    }
    b.valor = valor;
    b.vencimento = vencimento;
    b.emissao = emissao;
    b.msgBoleto = desconto > 0 ? MontaMensagemBoleto(crp, QString::asprintf("%9.2f", desconto),
                                                     vencimento.toString(u"MM/dd/yyyy"_s))
                               : QString();
    if (valor <= 0)
        b.seleciona = false;
}

QList<double> RateiaCustoEmissao(double custo, int quantidade)
{
    QList<double> partes;
    if (quantidade <= 0)
        return partes;
    const qint64 centavos = EmCentavos(custo);
    const qint64 parte = centavos / quantidade;
    for (int i = 0; i < quantidade; ++i)
        partes.append(double(i + 1 < quantidade ? parte : centavos - parte * (quantidade - 1)) /
                      100.0);
    return partes;
}

InstrucoesCobreBem MontaInstrucoesCobreBem(db::Dataset &carteira, bool dataProtesto,
                                           const QString &d, const QString &mensagemTitulo,
                                           const QDate &vencimento)
{
    static const QString marca = u"NAOGERMSGPROTESTO="_s;
    static const QString cr = u"\r"_s;
    const auto campo = [&](const char *c) {
        return carteira.FieldByName(QString::fromLatin1(c)).AsString();
    };
    const QString t = campo("TEXTOINSTCAIXA");
    const QString semMarca = t.startsWith(marca) ? t.mid(marca.size()) : t;
    const int diasProtesto = carteira.FieldByName(u"DIAS_PROTESTO"_s).AsInteger();
    const int diasProtestoImp = carteira.FieldByName(u"DIAS_PROTESTO_IMP"_s).AsInteger();
    const QString textoProtesto = campo("TEXTO_PROTESTO");
    const auto dia = [&](int dias) {
        return vencimento.addDays(dias + 1).toString(u"dd/MM/yyyy"_s);
    };
    InstrucoesCobreBem r;
    if (!mensagemTitulo.trimmed().isEmpty()) {
        r.texto = mensagemTitulo.trimmed() + cr + d;
        r.naoGerarMensagemProtesto = t.startsWith(marca);
    } else if (dataProtesto) {
        r.texto = diasProtesto < 1
                      ? t + cr + d
                      : u"Título será protestado no dia "_s + dia(diasProtesto) + cr + t + cr + d;
        r.naoGerarMensagemProtesto = true;
    } else if (!t.startsWith(marca)) {
        r.texto = t + cr + d;
    } else {
        r.texto = semMarca + cr + d;
        r.naoGerarMensagemProtesto = true;
    }
    if (diasProtestoImp > 0 && !textoProtesto.isEmpty()) {
        r.texto = textoProtesto + u" "_s + dia(diasProtestoImp) + cr + semMarca + cr + d;
        r.naoGerarMensagemProtesto = true;
    }
    return r;
}

EmissaoBoletos::EmissaoBoletos(collection::TdmCobranca &cobranca, Tdm_crp &crp,
                               db::Dataset &filiais, int empresa)
    : dm_(cobranca), crp_(crp), filiais_(filiais), empresa_(empresa)
{
}

bool EmissaoBoletos::verificaValor(const BoletoEmissao &b)
{
    if (b.valor <= 0) {
        MensagemSistema(u"Valor do boleto é R$0,00 ou negativo. Impossível continuar!"_s, u"E"_s);
        return false;
    }
    db::Dataset &q = dm_.qryTCPG_Cobranca;
    try {
        q.Close();
        q.ParamByName(u"pCod_Emp"_s).SetValue(empresa_);
        q.ParamByName(u"pCod_Pagto"_s).SetValue(b.linha.codPagto);
        q.ParamByName(u"pCod_Fil"_s).SetValue(b.linha.codFil);
        q.ParamByName(u"pTipo"_s).SetValue(b.linha.titTip.trimmed());
        q.Open();
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao consultar valor mínimo para emissão do boleto! Msg.Original: "_s +
                            errorMessage(e),
                        u"E"_s);
        return false;
    }
    const double minimo = q.IsEmpty() ? 0 : q.FieldByName(u"VLR_MIN_EMI"_s).AsFloat();
    if (minimo > b.valor) {
        MensagemSistema(u"Valor do título não atinge valor mínimo para emissão do boleto. "
                        "Impossível continuar!"_s,
                        u"I"_s);
        return false;
    }
    return true;
}

ResultadoEmissao EmissaoBoletos::ImprimeBoletosPorCodCli(const BoletoEmissao &b,
                                                         const QString &banco,
                                                         const QString &carteira)
{
    if (!verificaValor(b))
        return ResultadoEmissao::Recusado;
    return emite(b, banco, carteira, false);
}

ResultadoEmissao EmissaoBoletos::emite(const BoletoEmissao &b, const QString &banco,
                                       const QString &carteira, bool titulo)
{
    try {
        bool existe = false;
        try {
            existe = collection::PosicionaCarteira(dm_, empresa_, banco, carteira);
        } catch (const std::exception &e) {
            MensagemSistema(u"Erro ao obter informações sobre a carteira de cobrança! "
                            "Msg.Original: "_s +
                                errorMessage(e),
                            u"E"_s);
            return ResultadoEmissao::Recusado;
        }
        if (!existe) {
            // the wallet's values would be empty: refused before anything is written
            MensagemSistema(msgSemCarteira(), u"I"_s);
            return ResultadoEmissao::Recusado;
        }
        const collection::MotorCarteira motor = collection::LeMotorCarteira(dm_);
        tipoImpressao_ = motor.tipo;
        if (motor.novaGeracao)
            return titulo ? EmiteBoletoTitulo(b, banco, carteira)
                          : EmiteBoletoNovaGeracao(b, banco, carteira);
        return emiteCobreBem(b, banco, carteira, titulo);
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro na inclusão do boleto ! "_s + errorMessage(e) +
                            u"\rFalha na emissão, por favor tente novamente. Se o problema "
                            "persistir entre em contato com o Suporte Técnico"_s,
                        u"E"_s);
        return ResultadoEmissao::Abandonado;
    }
}

ResultadoEmissao EmissaoBoletos::EmiteBoletoNovaGeracao(const BoletoEmissao &b,
                                                        const QString &banco,
                                                        const QString &carteira)
{
    if (!verificaValor(b))
        return ResultadoEmissao::Recusado;
    PassosEmissao passos(dm_, crp_, filiais_, empresa_, b, banco, carteira, false);
    return passos.emiteNovaGeracao();
}

ResultadoEmissao EmissaoBoletos::EmiteBoletoTitulo(const BoletoEmissao &b, const QString &banco,
                                                   const QString &carteira)
{
    PassosEmissao passos(dm_, crp_, filiais_, empresa_, b, banco, carteira, true);
    const ResultadoEmissao r = passos.emiteNovaGeracao();
    // one boleto, printed at once; the rows stay committed when the print fails
    ImprimeLoteBoletos();
    return r;
}

ResultadoEmissao EmissaoBoletos::emiteCobreBem(const BoletoEmissao &b, const QString &banco,
                                               const QString &carteira, bool titulo)
{
    PassosEmissao passos(dm_, crp_, filiais_, empresa_, b, banco, carteira, titulo);
    return passos.emiteCobreBem();
}

ResultadoEmissao EmissaoBoletos::ImprimirBoletoPorTitulo(int filial, int titulo,
                                                         const QString &tipo, int parcela,
                                                         const QString &serie, const QString &banco,
                                                         const QString &carteira)
{
    db::RowSet rs;
    try {
        rs = SP_ERP_CONSBOLETOSAEMITIRPORTITULO(dm_.Connection(), {.PCOD_EMP = empresa_,
                                                                   .PCOD_FIL = filial,
                                                                   .PTITULO = titulo,
                                                                   .PPARCELA = parcela,
                                                                   .PTIPO = tipo.trimmed(),
                                                                   .PSERIE = serie.trimmed()});
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao consultar dados do título para a emissão do boleto! "
                        "Msg.Original: "_s +
                            errorMessage(e),
                        u"E"_s);
        return ResultadoEmissao::Recusado;
    }
    if (rs.isEmpty())
        return ResultadoEmissao::Recusado;
    BoletoEmissao b;
    b.linha = LinhaEmissaoBoleto::DoTitulo(rs, 0);
    b.seleciona = true;
    b.valor = b.linha.bolVlr;
    b.vencimento = b.linha.bolDatVct;
    b.emissao = b.linha.bolDatEmi;
    b.msgBoleto = b.linha.msgBoleto;
    ParcelaEmissao p;
    p.titulo = b.linha.titulo;
    p.parcela = rs.value(0, u"PARCELA"_s).toString();
    p.prcnum = b.linha.prcnum;
    p.valor = b.valor;
    p.codDiv = b.linha.codFil;
    p.serie = b.linha.serie;
    p.vencimento = b.vencimento;
    p.emissao = b.emissao;
    b.parcelas.append(p);
    if (!verificaValor(b))
        return ResultadoEmissao::Recusado;
    const bool propria = crp_.Parametro("DEF_BAN_CAR_BOLETOS").toString().trimmed() == u"N"_s;
    return emite(b, propria ? b.linha.codBan : banco, propria ? b.linha.codCar : carteira, true);
}

bool EmissaoBoletos::ImprimeLoteBoletos()
{
    // A batch of no named engine is the program's own.
    collection::MotorBoleto *motor = collection::MotorDaCarteira(dm_, tipoImpressao_);
    if (!motor)
        motor = &dm_.RyBoleto();
    if (motor->Lote().ListadeBoletos.empty()) {
        motor->Desconecta();
        return true;
    }
    const QString nosso = dm_.qry_CarCob.Active() && !dm_.qry_CarCob.IsEmpty()
                              ? dm_.qry_CarCob.FieldByName(u"NOSSONUMERO"_s).AsString()
                              : QString();
    bool ok = true;
    try {
        motor->Imprimir();
    } catch (const std::exception &e) {
        ok = false;
        // the boletos stay committed: only their print failed
        MensagemSistema(u"Erro ao gerar o boleto "_s + nosso +
                            u" em tela! Salve esta mensagem e entre em contato com o suporte "
                            "técnico! Msg.Original: "_s +
                            errorMessage(e),
                        u"E"_s);
    }
    motor->LimpaLista();
    motor->Desconecta();
    return ok;
}

bool EmissaoBoletos::EmiteLista(const QList<BoletoEmissao> &lista, const QString &banco,
                                const QString &carteira)
{
    const bool escolhida = !banco.isEmpty();
    QString bancoAtual = banco, carteiraAtual = carteira;
    bool primeiro = true;
    for (const BoletoEmissao &b : lista) {
        if (!b.seleciona)
            continue;
        if (!escolhida) {
            if (!primeiro && (b.linha.codBan != bancoAtual || b.linha.codCar != carteiraAtual))
                ImprimeLoteBoletos();
            bancoAtual = b.linha.codBan;
            carteiraAtual = b.linha.codCar;
        }
        primeiro = false;
        if (ImprimeBoletosPorCodCli(b, bancoAtual, carteiraAtual) == ResultadoEmissao::Abandonado) {
            // the boletos already committed in this batch still print; no further one is issued
            ImprimeLoteBoletos();
            return false;
        }
    }
    if (!primeiro)
        ImprimeLoteBoletos();
    return true;
}

} // namespace tarvo::receivables
