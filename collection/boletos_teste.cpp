#include "collection/boletos_teste.h"

#include "collection/cobranca_rotinas.h"

#include "collection/engine/ry_boleto.h"
#include "collection/engine/ry_titulo.h"
#include "collection/motor_boleto.h"
#include "collection/motor_ry_boleto.h"
#include "collection/ry_boleto_fc_fr.h"
#include "collection/tdm_cobranca.h"
#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/customer_key.h"
#include "framework/db/database.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "collection/boleto_numeros.h"
#include "collection/emissao_boleto.h"
#include "receivables/titulo_pedido.h"

#include <QDir>
#include <QSqlQuery>

namespace tarvo::receivables {

namespace {

using namespace Qt::StringLiterals;

QString comErro(const QString &frase, const std::exception &e)
{
    return frase + u" Msg.Original: "_s + errorMessage(e);
}

QDateTime meiaNoite(const QDate &d)
{
    return QDateTime(d, QTime(0, 0));
}

// The payer and title of one test row as the issue flow reads them: one instalment, its value
// and due date.
BoletoEmissao boletoDaLinha(db::Database &db, const CarteiraTeste &c, const LinhaBoletoTeste &l)
{
    QSqlQuery q = db.exec(
        u"SELECT CLI.RAZAO_SOCIAL, CLI.CNPJ, CLI.ENDERECO, CLI.NUMERO, CLI.COMPLEMENTO,"
        " CLI.BAIRRO, CLI.CEP, CLI.UF, CID.DESCRICAO, CPG.DESCRICAO, PAR.MSG_BOLETO"
        " FROM CR_PARCELAS PAR"
        " JOIN CR_TITULO TIT ON (TIT.COD_EMP = PAR.COD_EMP AND TIT.COD_DIV = PAR.COD_DIV"
        " AND TIT.TITULO = PAR.TITULO AND TIT.TIPO = PAR.TIPO AND TIT.SERIE = PAR.SERIE)"
        " LEFT JOIN TCLIENTES CLI ON ("_s +
            db::customerCompany(db, u"CLI"_s) +
            u" = TIT.COD_EMP AND CLI.COD_CLI = TIT.COD_CLI)"
        " LEFT JOIN TCIDADES CID ON (CID.COD_EMP = CLI.COD_EMP AND CID.COD_CID = CLI.CIDADE)"
        " LEFT JOIN TCPG CPG ON (CPG.COD_EMP = TIT.COD_EMP AND CPG.COD_PAGTO = TIT.COD_PAGTO)"
        " WHERE PAR.COD_EMP = ? AND PAR.COD_DIV = ? AND PAR.TITULO = ? AND PAR.TIPO = 'BT'"
        " AND PAR.SERIE = '0' AND PAR.PARCELA = 1"_s,
        {c.empresa, l.COD_DIV, l.TITULO});
    if (!q.next())
        throw Error(u"Não foi possível encontrar dados sobre o título teste!"_s);
    BoletoEmissao b;
    LinhaEmissaoBoleto &t = b.linha;
    t.codFil = l.COD_DIV;
    t.cliCod = l.COD_CLI;
    t.cliRazSoc = q.value(0).toString();
    t.cliCpfCnpj = q.value(1).toString();
    t.cliEnd = q.value(2).toString();
    t.cliNum = q.value(3).toString();
    t.cliComplemento = q.value(4).toString();
    t.cliBai = q.value(5).toString();
    t.cliCep = q.value(6).toString();
    t.cliUf = q.value(7).toString();
    t.cliCid = q.value(8).toString();
    t.codBan = c.banco;
    t.codCar = c.carteira;
    t.titTip = u"BT"_s;
    t.codPagto = l.COD_PAGTO;
    t.descCodPagto = q.value(9).toString();
    t.prcnum = 1;
    t.titulo = l.TITULO;
    t.serie = u"0"_s;
    t.parcelaExib = u"1"_s;
    t.msgBoleto = q.value(10).toString();
    t.bolSeuNum = QString::number(l.TITULO);
    t.bolVlr = l.VALOR;
    t.bolDatVct = l.DATA_VENCIMENTO;
    t.bolDatEmi = l.DATA;
    b.seleciona = true;
    b.valor = l.VALOR;
    b.vencimento = l.DATA_VENCIMENTO;
    b.emissao = l.DATA;
    b.msgBoleto = t.msgBoleto;
    ParcelaEmissao p;
    p.titulo = l.TITULO;
    p.parcela = QString();
    p.parcelaExib = u"1"_s;
    p.prcnum = 1;
    p.valor = l.VALOR;
    p.codDiv = l.COD_DIV;
    p.serie = u"0"_s;
    p.vencimento = l.DATA_VENCIMENTO;
    p.emissao = l.DATA;
    b.parcelas.append(p);
    return b;
}

QString segundaLinha()
{
    return u"\rProcesso de emissão de boletos será encerrado."_s;
}

} // namespace

QString CampoCarteiraTeste(db::Database &db, const CarteiraTeste &c, const char *coluna)
{
    const QVariant v =
        db.scalar(u"SELECT "_s + QString::fromLatin1(coluna) +
                      u" FROM CB_CARCOB WHERE COD_EMP = ? AND COD_BAN = ? AND COD_CAR = ?"_s,
                  {c.empresa, c.banco, c.carteira});
    // a null number reads as "0" on some drivers: empty on every engine
    return v.isNull() ? QString() : v.toString().trimmed();
}

std::optional<QString> NomeClienteBoletoTeste(db::Database &db, int empresa, int cliente)
{
    return app::NomeFantasiaCliente(db, empresa, cliente);
}

QList<QPair<int, QString>> CondicoesBoletoTeste(db::Database &db, const CarteiraTeste &c,
                                                int filial)
{
    QList<QPair<int, QString>> r;
    QSqlQuery q = db.exec(
        u"SELECT CPG.COD_PAGTO, CPG.DESCRICAO FROM TCPG CPG"
        " JOIN TCPG_COBRANCA COB ON (COB.COD_EMP = CPG.COD_EMP AND COB.COD_PAGTO = CPG.COD_PAGTO)"
        " WHERE CPG.COD_EMP = ? AND COB.COD_FIL = ? AND COB.COD_BAN = ? AND COB.COD_CAR = ?"
        " AND COB.TIPO = 'BT' AND CPG.GERA_BOLETO = 'S' ORDER BY CPG.DESCRICAO"_s,
        {c.empresa, filial, c.banco, c.carteira});
    while (q.next())
        r.append({q.value(0).toInt(), q.value(1).toString()});
    return r;
}

QString NomeArquivoBoletos(const QList<LinhaBoletoTeste> &linhas)
{
    QString nome = u"Boletos"_s;
    for (const LinhaBoletoTeste &l : linhas)
        nome += u"_"_s + l.BOLETO.trimmed();
    return nome;
}

BoletosTeste::BoletosTeste(collection::TdmCobranca &dm, Tdm_crp &crp, db::Dataset &filiais,
                           CarteiraTeste carteira, QString usuario)
    : dm_(dm), crp_(crp), filiais_(filiais), carteira_(std::move(carteira)),
      usuario_(std::move(usuario))
{
}

BoletosTeste::~BoletosTeste() = default;

void BoletosTeste::PreparaBoletosTeste()
{
    linhas_.clear();
    daRodada_.clear();
    arquivo_.clear();
}

CampoBoletosTeste BoletosTeste::ValidaDadosBoletosTeste(const PedidoBoletosTeste &p,
                                                        bool pasta) const
{
    if (p.nomeCliente.trimmed().isEmpty()) {
        MensagemSistema(u"Informe o cliente!"_s, u"I"_s);
        return CampoBoletosTeste::Cliente;
    }
    if (p.condicao <= 0) {
        MensagemSistema(u"Informe a condição de pagamento!"_s, u"I"_s);
        return CampoBoletosTeste::Condicao;
    }
    if (p.quantidade <= 0) {
        MensagemSistema(u"Informe a quantidade de boletos!"_s, u"I"_s);
        return CampoBoletosTeste::Quantidade;
    }
    if (pasta && p.pasta.trimmed().isEmpty() && !p.preview) {
        MensagemSistema(u"Informe o diretório para gravação dos boletos ou selecione a exibição"
                        " de preview!"_s,
                        u"I"_s);
        return CampoBoletosTeste::Pasta;
    }
    return CampoBoletosTeste::Nenhum;
}

CampoBoletosTeste BoletosTeste::Adiciona(const PedidoBoletosTeste &p)
{
    const CampoBoletosTeste campo = ValidaDadosBoletosTeste(p, false);
    if (campo != CampoBoletosTeste::Nenhum)
        return campo;
    db::Database &db = dm_.Connection();
    int vendedor = 0;
    try {
        vendedor = db.scalar(u"SELECT VENDEDOR FROM TCLIENTES WHERE "_s +
                                 db::customerByKey(db),
                             {carteira_.empresa, p.cliente})
                       .toInt();
    } catch (const std::exception &e) {
        MensagemSistema(comErro(u"Erro ao pesquisar vendedor do cadastro do cliente!"_s, e),
                        u"E"_s);
        return CampoBoletosTeste::Cliente;
    }
    QDate vencimento;
    try {
        const int tipo = db.scalar(u"SELECT TIPO_VENCIMENTO FROM TCPG WHERE COD_EMP = ? AND"
                                   " COD_PAGTO = ?"_s,
                                   {carteira_.empresa, p.condicao})
                             .toInt();
        QSqlQuery q = db.exec(u"SELECT PARCELA, INTERVALO, DIA_SEMANA_VENC, DIA_FIXO_VENC"
                              " FROM TCPG_ITENS WHERE COD_EMP = ? AND COD_PAGTO = ?"
                              " ORDER BY PARCELA"_s,
                              {carteira_.empresa, p.condicao});
        const bool item = q.next();
        vencimento =
            RetornaVencimento(db, db::DataServidor(db).date(), tipo, item ? q.value(0).toInt() : 1,
                              item ? q.value(1).toInt() : 0, item ? q.value(2).toInt() : 0,
                              item ? q.value(3).toInt() : 0);
    } catch (const std::exception &e) {
        MensagemSistema(u"ERRO ao pesquisar itens da condição de pagamento!\rMsg.Original: "_s +
                            errorMessage(e),
                        u"E"_s);
        return CampoBoletosTeste::Condicao;
    }
    const QDate hoje = db::DataServidor(db).date();
    for (int i = 0; i < p.quantidade; ++i) {
        LinhaBoletoTeste l;
        l.ID = proximoId_++;
        l.COD_DIV = p.filial;
        l.COD_CLI = p.cliente;
        l.COD_VEND = vendedor;
        l.COD_PAGTO = p.condicao;
        l.DATA = hoje;
        l.DATA_VENCIMENTO = vencimento;
        l.DATA_VENCIMENTO_ORIGINAL = vencimento;
        linhas_.append(l);
    }
    return CampoBoletosTeste::Nenhum;
}

bool BoletosTeste::Remove(int indice)
{
    if (indice < 0 || indice >= linhas_.size())
        return false;
    if (!linhas_.at(indice).BOLETO.trimmed().isEmpty()) {
        MensagemSistema(u"Boleto já gerado para este título, não é possível remover!"_s, u"I"_s);
        return false;
    }
    if (!ConfirmacaoSistema(usuario_ + u", deseja realmente excluir o boleto nº "_s +
                                QString::number(linhas_.at(indice).ID) + u" ?"_s,
                            u"S"_s))
        return false;
    linhas_.removeAt(indice);
    return true;
}

bool BoletosTeste::ValidaFuncaoDigitos()
{
    db::Database &db = dm_.Connection();
    try {
        const int tipos = db.scalar(u"SELECT COUNT(*) FROM CB_ACBR_TIPO_COBRANCA WHERE"
                                    " COD_EMP = ? AND COD_BAN = ?"_s,
                                    {carteira_.empresa, carteira_.banco})
                              .toInt();
        if (tipos == 0) {
            MensagemSistema(u"Função não suportada para este banco!"_s, u"I"_s);
            return false;
        }
        if (CampoCarteiraTeste(db, carteira_, "CARTEIRA").isEmpty()) {
            MensagemSistema(u"Necessário informar a carteira em \"Dados Bancários\" para utilizar"
                            " esta função!"_s,
                            u"I"_s);
            return false;
        }
        if (CampoCarteiraTeste(db, carteira_, "COD_TIPO_COBRANCA").isEmpty()) {
            MensagemSistema(u"Necessário informar o tipo de cobrança em \"Dados Bancários\" para"
                            " utilizar esta função!"_s,
                            u"I"_s);
            return false;
        }
    } catch (const std::exception &e) {
        MensagemSistema(comErro(u"Erro ao pesquisar banco para validação de utilização da"
                                " função de dígitos distintos!"_s,
                                e),
                        u"E"_s);
        return false;
    }
    return true;
}

CampoBoletosTeste BoletosTeste::PodeAvancar() const
{
    if (linhas_.isEmpty()) {
        MensagemSistema(u"Necessário gerar os boletos antes de prosseguir!"_s, u"I"_s);
        return CampoBoletosTeste::Quantidade;
    }
    for (const LinhaBoletoTeste &l : linhas_)
        if (l.BOLETO.trimmed().isEmpty()) {
            MensagemSistema(u"Há títulos sem boletos! Verifique antes de prosseguir!"_s, u"I"_s);
            return CampoBoletosTeste::Grade;
        }
    return CampoBoletosTeste::Nenhum;
}

bool BoletosTeste::InsereTituloBoletoTeste(LinhaBoletoTeste &l)
{
    db::Database &db = dm_.Connection();
    try {
        const int titulo = ObtemProximoTituloBoletoTeste(db, carteira_.empresa);
        if (titulo == 0)
            return false;
        db.exec(u"INSERT INTO CR_TITULO (COD_EMP, TITULO, TIPO, COD_DIV, COD_CLI, DATA, VALOR,"
                " COD_PAGTO, SITUACAO, SERIE, USUARIO_INC, DT_INC, OPERACAO, COD_VEND)"
                " VALUES (?, ?, 'BT', ?, ?, ?, ?, ?, 'A', '0', ?, ?, 'E', ?)"_s,
                {carteira_.empresa, titulo, l.COD_DIV, l.COD_CLI, meiaNoite(l.DATA), l.VALOR,
                 l.COD_PAGTO, usuario_, db::DataServidor(db), l.COD_VEND});
        l.TITULO = titulo;
        return true;
    } catch (const std::exception &e) {
        MensagemSistema(comErro(u"Erro ao inserir título para emissão de boleto teste!"_s, e),
                        u"E"_s);
        return false;
    }
}

bool BoletosTeste::InsereParcelaBoletoTeste(const LinhaBoletoTeste &l)
{
    try {
        dm_.Connection().exec(
            u"INSERT INTO CR_PARCELAS (COD_EMP, TITULO, TIPO, PARCELA, VR_PAR, DT_VECTO,"
            " SITUACAO, DT_VECTO_ORIG, SERIE, COD_DIV) VALUES (?, ?, 'BT', 1, ?, ?, 'A', ?, '0',"
            " ?)"_s,
            {carteira_.empresa, l.TITULO, l.VALOR, meiaNoite(l.DATA_VENCIMENTO),
             meiaNoite(l.DATA_VENCIMENTO_ORIGINAL), l.COD_DIV});
        return true;
    } catch (const std::exception &e) {
        MensagemSistema(comErro(u"Erro ao inserir parcelas!"_s, e), u"E"_s);
        return false;
    }
}

bool BoletosTeste::GeraBoletoTeste(LinhaBoletoTeste &l)
{
    db::Database &db = dm_.Connection();
    BoletoEmissao b;
    try {
        b = boletoDaLinha(db, carteira_, l);
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"I"_s);
        return false;
    } catch (const std::exception &e) {
        MensagemSistema(comErro(u"Erro ao obter informações sobre o título para geração do"
                                " boleto!"_s,
                                e),
                        u"E"_s);
        return false;
    }
    // the issue flow of every boleto: cost, texts, nosso número, boleto row and instalment
    // link, joined to this run's transaction
    EmissaoBoletos emissao(dm_, crp_, filiais_, carteira_.empresa);
    if (emissao.EmiteBoletoNovaGeracao(b, carteira_.banco, carteira_.carteira) !=
        ResultadoEmissao::Emitido)
        return false;
    try {
        QSqlQuery q = db.exec(
            u"SELECT BOL.SEUNUMERO, BOL.NOSSONUMERO FROM CR_PARCELAS PAR JOIN CB_BOLETOCOBRANCA"
            " BOL ON (BOL.COD_EMP = PAR.COD_EMP AND BOL.NOSSONUMERO = PAR.BOLID)"
            " WHERE PAR.COD_EMP = ? AND PAR.COD_DIV = ? AND PAR.TITULO = ? AND PAR.TIPO = 'BT'"
            " AND PAR.SERIE = '0' AND PAR.PARCELA = 1"_s,
            {carteira_.empresa, l.COD_DIV, l.TITULO});
        if (!q.next())
            throw Error(u"boleto não vinculado à parcela."_s);
        const QString seu = q.value(0).toString().trimmed();
        l.BOLETO = seu.isEmpty() ? q.value(1).toString().trimmed() : seu;
    } catch (const std::exception &e) {
        MensagemSistema(comErro(u"Erro ao atualizar valores no boleto emitido!"_s, e), u"E"_s);
        return false;
    }
    return true;
}

void BoletosTeste::DesfazGeracaoBoletos()
{
    if (tx_) {
        try {
            tx_->rollback();
        } catch (const std::exception &) {
            // the scope's end drops it all the same
        }
        tx_.reset();
    }
    collection::MotorBoleto *motor =
        motor_ == collection::TipoMotorBoleto::ACBr ? &dm_.ACBrBoleto() : &dm_.RyBoleto();
    motor->LimpaLista();
    dm_.DCOMConnCobreBemX().Desconecta();
    // only this run's rows lose their numbers: earlier runs were committed and stay issued
    for (int i : std::as_const(daRodada_))
        if (i >= 0 && i < linhas_.size()) {
            linhas_[i].TITULO = 0;
            linhas_[i].BOLETO.clear();
        }
    daRodada_.clear();
}

void BoletosTeste::ConfiguraBoletoDigitos(int filial)
{
    db::Database &db = dm_.Connection();
    digitos_ = std::make_unique<collection::engine::TRyBoleto>();
    collection::engine::TRyBoleto &b = *digitos_;
    QSqlQuery t = db.exec(u"SELECT TIPO_COBRANCA, DIG_BANCO, COD_BAN FROM CB_ACBR_TIPO_COBRANCA"
                          " WHERE COD_EMP = ? AND COD_BAN = ? ORDER BY COD_TIPO"_s,
                          {carteira_.empresa, carteira_.banco});
    if (t.next()) {
        b.Banco().SetTipoCobranca(collection::engine::TRyTipoCobranca(
            RetornaTipoCobrancaRyBoleto(t.value(0).toString().trimmed())));
        b.Banco().SetDigito(t.value(1).toInt());
        b.Banco().SetNumero(t.value(2).toString().trimmed().toInt());
    }
    QSqlQuery d = db.exec(u"SELECT RAZAO_SOCIAL, CNPJ, ENDERECO, NUMERO, BAIRRO, CIDADE, UF"
                          " FROM TDIVISAO WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                          {carteira_.empresa, filial});
    collection::engine::TRyCedente &c = b.Cedente();
    if (d.next()) {
        c.Nome = d.value(0).toString();
        try {
            c.SetCNPJCPF(d.value(1).toString());
        } catch (const std::exception &) {
            // an invalid document does not change the digits searched
        }
        c.Logradouro = d.value(2).toString();
        c.NumeroRes = d.value(3).toString();
        c.Bairro = d.value(4).toString();
        c.Cidade = d.value(5).toString();
        c.UF = d.value(6).toString();
    }
    QSqlQuery k =
        db.exec(u"SELECT AGENCIA, CONTACORRENTE, DIGITO_AGENCIA, DIGITO_CONTA, COD_CEDENTE,"
                " MODALIDADE FROM CB_CARCOB WHERE COD_EMP = ? AND COD_BAN = ? AND COD_CAR = ?"_s,
                {carteira_.empresa, carteira_.banco, carteira_.carteira});
    if (k.next()) {
        const auto ouZero = [](const QVariant &v) {
            const QString s = v.toString().trimmed();
            return s.isEmpty() ? u"0"_s : s;
        };
        c.SetAgencia(k.value(0).toString().trimmed());
        c.SetConta(k.value(1).toString().trimmed());
        c.AgenciaDigito = ouZero(k.value(2));
        c.ContaDigito = ouZero(k.value(3));
        const QString cedente = k.value(4).toString().trimmed();
        c.CodigoCedente = cedente.isEmpty() ? k.value(0).toString().trimmed() : cedente;
        // the digits searched are those of the boletos issued, which carry it
        c.Modalidade = k.value(5).toString().trimmed();
    }
    gerais_.clear();
    livres_.clear();
}

bool BoletosTeste::VerificaDigitosBoleto(const LinhaBoletoTeste &l, bool geral, bool livre)
{
    if (!digitos_)
        ConfiguraBoletoDigitos(l.COD_DIV);
    db::Database &db = dm_.Connection();
    collection::engine::TRyBoleto &b = *digitos_;
    b.ListadeBoletos.Clear();
    collection::engine::TRyTitulo &t = b.AdicionaTitulo();
    const QString nosso = CampoCarteiraTeste(db, carteira_, "NOSSONUMERO");
    t.NumeroDocumento = nosso;
    t.SetNossoNumero(nosso);
    t.SetCarteira(CampoCarteiraTeste(db, carteira_, "CARTEIRA"));
    const QString especie = CampoCarteiraTeste(db, carteira_, "TIPODOCCOB");
    if (!especie.isEmpty())
        t.EspecieDoc = especie;
    t.ValorDocumento = collection::engine::Currency::fromDouble(l.VALOR);
    t.DataDocumento = l.DATA;
    t.Vencimento = l.DATA_VENCIMENTO;
    const QString linha = b.Banco().LinhaDigitavel(b.Banco().CodigoBarras(t));
    // the printed line: groups separated by points and blanks
    const int digitoLivre = linha.size() >= 36 ? linha.at(35).digitValue() : -1;
    const int digitoGeral = linha.size() >= 39 ? linha.at(38).digitValue() : -1;
    if (geral && livre) {
        const bool livreNovo = !livres_.contains(digitoLivre);
        if (livreNovo)
            livres_.insert(digitoLivre);
        if (gerais_.contains(digitoGeral) && gerais_.size() < 9) {
            if (livreNovo)
                livres_.remove(digitoLivre);
            return false;
        }
        if (!livreNovo && gerais_.contains(digitoGeral))
            return false;
        gerais_.insert(digitoGeral);
        return true;
    }
    if (geral) {
        if (gerais_.contains(digitoGeral))
            return false;
        gerais_.insert(digitoGeral);
        return true;
    }
    if (livres_.contains(digitoLivre))
        return false;
    livres_.insert(digitoLivre);
    return true;
}

qint64 BoletosTeste::AvancaNossoNumero()
{
    return collection::AlocaNossoNumero(dm_.Connection(), carteira_.empresa, carteira_.banco,
                                        carteira_.carteira);
}

bool BoletosTeste::BuscaDigitos(const LinhaBoletoTeste &l, bool geral, bool livre, int &tentativas)
{
    const auto completo = [&] {
        if (geral && livre)
            return gerais_.size() >= 9 && livres_.size() >= 10;
        return geral ? gerais_.size() >= 9 : livres_.size() >= 10;
    };
    while (!completo()) {
        if (VerificaDigitosBoleto(l, geral, livre))
            return true;
        ++tentativas;
        if (tentativas > 100) {
            QString msg;
            // beyond a thousand attempts a list that still misses digits never fills: the
            // run stops instead of searching for ever
            const bool semFim = tentativas > 1000;
            if (geral && (gerais_.size() <= 1 || (semFim && gerais_.size() < 9)))
                msg = u"Funcionalidade de gerar dígito verificador geral do código de barras de 1"
                      " a 9 não suportada para este banco/carteira!"_s;
            else if (livre && (livres_.size() <= 1 || semFim))
                msg = u"Funcionalidade de gerar dígito verificador do campo livre de 0 a 9 não"
                      " suportada para este banco/carteira!"_s;
            if (!msg.isEmpty()) {
                MensagemSistema(msg + segundaLinha(), u"I"_s);
                return false;
            }
        }
        AvancaNossoNumero();
    }
    return true;
}

bool BoletosTeste::SaidaBoletos(const PedidoBoletosTeste &p)
{
    arquivo_.clear();
    collection::MotorBoleto *motor = collection::MotorDaCarteira(dm_, motor_);
    try {
        if (!motor)
            throw Error(collection::msgCarteiraSemTipoImpressao(false));
        if (p.preview || motor_ == collection::TipoMotorBoleto::CobreBem) {
            motor->Imprimir();
        } else {
            arquivo_ = QDir(p.pasta.trimmed()).filePath(NomeArquivoBoletos(linhas_) + u".pdf"_s);
            collection::TRyBoletoFCFR &impressora = dm_.BoletoRyImpressao();
            const auto filtro = impressora.Filtro;
            const bool preview = impressora.MostrarPreview;
            impressora.SetNomeArquivo(arquivo_);
            impressora.Filtro = collection::engine::TRyBoletoFCFiltro::fiPDF;
            impressora.MostrarPreview = false;
            struct Restaura {
                collection::TRyBoletoFCFR &i;
                collection::engine::TRyBoletoFCFiltro f;
                bool p;
                ~Restaura()
                {
                    i.Filtro = f;
                    i.MostrarPreview = p;
                }
            } restaura{impressora, filtro, preview};
            motor->Imprimir();
        }
    } catch (const std::exception &e) {
        MensagemSistema(comErro(u"Erro ao gerar o(s) boleto(s)! Entre em contato com o suporte"
                                " técnico!"_s,
                                e),
                        u"E"_s);
        motor = nullptr;
    }
    if (motor) {
        motor->LimpaLista();
        motor->Desconecta();
    }
    return motor != nullptr;
}

bool BoletosTeste::RodaGeracao(const PedidoBoletosTeste &p,
                               const std::function<void(int, int)> &progresso, int &posicao)
{
    const bool digitos = p.digitoGeral || p.digitoCampoLivre;
    // the steps' refusals are shown once the run's transaction has ended
    MensagensAdiadas adiadas;
    try {
        tx_ = std::make_unique<db::Transaction>(dm_.Connection());
    } catch (const std::exception &e) {
        DesfazGeracaoBoletos();
        MensagemSistema(comErro(u"Erro ao iniciar transação no banco de dados!"_s, e), u"E"_s);
        return false;
    }
    if (digitos)
        ConfiguraBoletoDigitos(p.filial);
    int tentativas = 0;
    for (int i = 0; i < linhas_.size(); ++i) {
        LinhaBoletoTeste &l = linhas_[i];
        if (!l.BOLETO.trimmed().isEmpty())
            continue;
        daRodada_.append(i);
        if (!InsereTituloBoletoTeste(l) || !InsereParcelaBoletoTeste(l)) {
            DesfazGeracaoBoletos();
            return false;
        }
        bool ok = true;
        if (digitos) {
            try {
                ok = BuscaDigitos(l, p.digitoGeral, p.digitoCampoLivre, tentativas);
            } catch (const std::exception &e) {
                MensagemSistema(comErro(u"Erro ao gerar o(s) boleto(s)! Entre em contato com o"
                                        " suporte técnico!"_s,
                                        e),
                                u"E"_s);
                ok = false;
            }
        }
        if (!ok || !GeraBoletoTeste(l)) {
            DesfazGeracaoBoletos();
            return false;
        }
        if (progresso)
            progresso(++posicao, int(linhas_.size()) + 1);
    }
    try {
        tx_->commit();
        tx_.reset();
    } catch (const std::exception &e) {
        DesfazGeracaoBoletos();
        MensagemSistema(comErro(u"Erro ao persistir informações sobre o(s) boleto(s) no banco de"
                                " dados!"_s,
                                e),
                        u"E"_s);
        return false;
    }
    daRodada_.clear();
    return true;
}

bool BoletosTeste::GeraBoletos(const PedidoBoletosTeste &p, CampoBoletosTeste *foco,
                               const std::function<void(int, int)> &progresso)
{
    const auto recusa = [&](CampoBoletosTeste campo) {
        if (foco)
            *foco = campo;
        return false;
    };
    if (const CampoBoletosTeste c = ValidaDadosBoletosTeste(p, true);
        c != CampoBoletosTeste::Nenhum)
        return recusa(c);
    if (linhas_.isEmpty()) {
        MensagemSistema(u"Não há boletos para geração!"_s, u"I"_s);
        return recusa(CampoBoletosTeste::Grade);
    }
    int semBoleto = 0;
    for (const LinhaBoletoTeste &l : std::as_const(linhas_)) {
        if (l.VALOR <= 0) {
            MensagemSistema(u"Valor do boleto deve ser maior que zero!"_s, u"I"_s);
            return recusa(CampoBoletosTeste::Grade);
        }
        if (l.BOLETO.trimmed().isEmpty())
            ++semBoleto;
    }
    QString minimo;
    if (p.digitoGeral && p.digitoCampoLivre && semBoleto < 10)
        minimo = u"Necessário gerar no mínimo 10 boletos para não repetir os dígitos"
                 " verificadores!"_s;
    else if (p.digitoGeral && !p.digitoCampoLivre && semBoleto < 9)
        minimo = u"Necessário gerar no mínimo 9 boletos para não repetir o dígito verificador"
                 " geral do código de barras!"_s;
    else if (p.digitoCampoLivre && !p.digitoGeral && semBoleto < 10)
        minimo = u"Necessário gerar no mínimo 10 boletos para não repetir o dígito verificador"
                 " do campo livre!"_s;
    if (!minimo.isEmpty()) {
        MensagemSistema(minimo, u"I"_s);
        return recusa(CampoBoletosTeste::Grade);
    }
    db::Database &db = dm_.Connection();
    try {
        motor_ = collection::LeTipoMotorBoleto(CampoCarteiraTeste(db, carteira_, "TIPO_IMPRESSAO"));
    } catch (const std::exception &e) {
        MensagemSistema(comErro(u"Erro ao obter informações sobre a carteira de cobrança!"_s, e),
                        u"E"_s);
        return recusa(CampoBoletosTeste::Nenhum);
    }
    // an engine this workstation lacks is refused before a title is entered
    collection::MotorBoleto *motor = collection::MotorDaCarteira(dm_, motor_);
    if (!motor) {
        MensagemSistema(collection::msgCarteiraSemTipoImpressao(false), u"E"_s);
        return recusa(CampoBoletosTeste::Nenhum);
    }
    if (!motor->Instalado()) {
        MensagemSistema(collection::msgMotorNaoInstalado(motor->Nome()), u"E"_s);
        return recusa(CampoBoletosTeste::Nenhum);
    }
    int posicao = 0;
    if (progresso)
        progresso(posicao, int(linhas_.size()) + 1);
    if (!RodaGeracao(p, progresso, posicao) || !SaidaBoletos(p))
        return recusa(CampoBoletosTeste::Nenhum);
    if (progresso)
        progresso(++posicao, int(linhas_.size()) + 1);
    if (!p.preview && (motor_ == collection::TipoMotorBoleto::ACBr ||
                         motor_ == collection::TipoMotorBoleto::Ry))
        MensagemSistema(u"Boleto(s) gerado(s) com sucesso no diretório informado!"_s, u"I"_s);
    return true;
}

} // namespace tarvo::receivables
