/*
 * Answers the MDF-e component's interface from one script that the test and the components built
 * by the installed factory share. Operations copy the scripted code and text to the caller's out
 * parameters, and successful events and sendings draw their protocol from one common counter.
 * State also passes between operations: a key accepted by a sending joins the known keys, which
 * the situation query then looks up. The script can be changed between calls, since it is read at
 * the moment of each call.
 */
#include "nfe/tests/support/mdfe_util_double.h"

#include "nfe/nfe_access_key.h"

namespace tarvo::nfe::testing {

namespace {

// Takes the next answer out of the shared queue, but leaves the last one in place: a queue of A
// and B answers A, B, B and so on. An empty queue gives code 0 with an empty text. The result is a
// copy because the taken element no longer exists in the list.
RespostaMDFe proxima(QList<RespostaMDFe> &fila)
{
    if (fila.isEmpty())
        return {};
    return fila.size() > 1 ? fila.takeFirst() : fila.first();
}

class MDFeUtilDuble final : public MDFe_Util_Interface {
public:
    explicit MDFeUtilDuble(std::shared_ptr<RoteiroMDFeUtil> r) : r_(std::move(r)) {}

    void ConsultaStatusServico(const QString &autorizador, const QString &uf, int ambiente,
                               const QString &, const QString &, QString &, QString &resposta,
                               QString &motivo, QString &, QString &, QString &, const QString &,
                               const QString &, const QString &, int &codigo) override
    {
        r_->chamadas << QStringLiteral("ConsultaStatusServico(%1|%2|%3)")
                            .arg(autorizador, uf)
                            .arg(ambiente);
        codigo = r_->status.codigo;
        motivo = r_->status.motivo;
        // Codes above 107 leave resposta as the caller passed it. The default script, 107 with a
        // statusTMed of 2, gives an answer holding cStat 107 and tMed 2.
        if (codigo <= 107)
            resposta = QStringLiteral(
                           "<retConsStatServMDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\" "
                           "versao=\"3.00\"><tpAmb>%1</tpAmb><verAplic>RS20240101</verAplic>"
                           "<cStat>%2</cStat><xMotivo>%3</xMotivo><cUF>43</cUF>"
                           "<dhRecbto>2026-12-16T21:05:10-03:00</dhRecbto><tMed>%4</tMed>"
                           "</retConsStatServMDFe>")
                           .arg(ambiente)
                           .arg(codigo)
                           .arg(motivo)
                           .arg(r_->statusTMed);
    }

    void ConsultaSituacao(const QString &, int, const QString &, const QString &, QString &,
                          QString &, QString &motivo, const QString &chave, const QString &,
                          const QString &, const QString &, int &codigo) override
    {
        r_->chamadas << QStringLiteral("ConsultaSituacao(%1)").arg(chave);
        // Known keys are those the test listed plus those Envia accepted. Cancelamento and
        // Encerramento do not remove any, so a key goes on answering 100 after either.
        if (r_->chavesConhecidas.contains(chave)) {
            codigo = 100;
            motivo = QStringLiteral("Autorizado o uso do MDF-e");
        } else {
            codigo = 217;
            motivo = QStringLiteral("Rejeição: MDF-e não consta na base de dados da SEFAZ");
        }
    }

    void Cancelamento(const QString &, int, const QString &, const QString &, QString &pedido,
                      QString &resposta, int &codigo, QString &motivo, const QString &chave,
                      const QString &protocolo, const QString &justificativa,
                      const QString &dataHoraEvento, QString &protocoloEvento,
                      QString &dataHoraRegistro, const QString &, const QString &,
                      const QString &, QString &eventoProcessado) override
    {
        // The four texts go into a single arg call, which replaces the markers in one pass; a
        // percent sign with a digit inside the justification is therefore recorded as it is.
        r_->chamadas << QStringLiteral("Cancelamento(%1|%2|%3|%4)")
                            .arg(chave, protocolo, justificativa, dataHoraEvento);
        // Unlike sendings and closings, a cancellation has one answer and no queue, so it repeats
        // until the test changes it.
        codigo = r_->cancelamento.codigo;
        motivo = r_->cancelamento.motivo;
        pedido = QStringLiteral("<eventoMDFe>") + chave + QStringLiteral("</eventoMDFe>");
        resposta = QStringLiteral("<retEventoMDFe><cStat>%1</cStat></retEventoMDFe>").arg(codigo);
        // Other codes leave the protocol, the registration date and the processed event untouched
        // and use up no protocol number.
        if (codigo == 135) {
            protocoloEvento = QString::number(r_->proximoProtocolo++);
            dataHoraRegistro = r_->dataHoraProtocolo;
            eventoProcessado = QStringLiteral("<procEventoMDFe>") + chave +
                               QStringLiteral("</procEventoMDFe>");
        }
    }

    void Encerramento(const QString &, int, const QString &, const QString &, QString &,
                      QString &, int &codigo, QString &motivo, const QString &chave,
                      const QString &, const QString &dataEncerramento, const QString &cUF,
                      const QString &cMun, const QString &dataHoraEvento,
                      QString &protocoloEvento, QString &dataHoraRegistro, const QString &,
                      const QString &, const QString &, QString &eventoProcessado) override
    {
        r_->chamadas << QStringLiteral("Encerramento(%1|%2|%3|%4|%5)")
                            .arg(chave, dataEncerramento, cUF, cMun, dataHoraEvento);
        // Each closing consumes an answer, whatever the key, so the queue follows the order of
        // calls and not the documents.
        const RespostaMDFe r = proxima(r_->encerramentos);
        codigo = r.codigo;
        motivo = r.motivo;
        if (codigo == 135) {
            // The counter is shared with Envia and Cancelamento: in a fresh script a sending gets
            // 950260000000001 and the closing after it 950260000000002.
            protocoloEvento = QString::number(r_->proximoProtocolo++);
            dataHoraRegistro = r_->dataHoraProtocolo;
            eventoProcessado = QStringLiteral("<procEventoMDFe>") + chave +
                               QStringLiteral("</procEventoMDFe>");
        }
    }

    void LocalizaCertificado(QString &, QString &mensagem, QString &, QString &, QString &,
                             QString &, QString &, QString &, int &codigo) override
    {
        // This lookup adds nothing to chamadas, so a test that compares the whole list of calls
        // will not find it there.
        codigo = r_->certificadoCodigo;
        mensagem = r_->certificadoMensagem;
    }

    void ChaveAcesso(const QString &cUF, const QString &ano, const QString &mes,
                     const QString &cnpj, const QString &modelo, const QString &serie,
                     const QString &numero, const QString &tipoEmissao, const QString &,
                     QString &mensagem, QString &cMDF, QString &cDV, QString &chave,
                     int &codigo) override
    {
        r_->chamadas << QStringLiteral("ChaveAcesso(%1)")
                            .arg(QStringList{cUF, ano, mes, cnpj, modelo, serie, numero,
                                             tipoEmissao}
                                     .join(QLatin1Char('|')));
        codigo = r_->resultadoChave;
        mensagem = r_->mensagemChave;
        // A scripted failure returns before the counter moves, so the next successful call gets
        // the number this one would have had.
        if (codigo != 5601)
            return;
        // The counter is padded with zeros to eight digits, 1 becoming 00000001 and the next call
        // 00000002, which keeps the keys predictable for a test.
        const ChaveAcessoNFe k =
            MontaChaveAcessoNFe(cUF, ano, mes, cnpj, modelo, serie, numero, tipoEmissao,
                                QStringLiteral("%1").arg(r_->proximoCMDF++, 8, 10, QLatin1Char('0')));
        cMDF = k.cNF;
        cDV = QString::number(k.cDV);
        chave = k.chave;
    }

    void Envia(const QString &, const QString &documento, const QString &, const QString &,
               QString &, QString &, int &codigo, QString &motivo, QString &,
               QString &protocolo, QString &dataHoraProtocolo, QString &documentoProcessado,
               const QString &, const QString &, const QString &, QString &) override
    {
        // The searched text is eight characters long, so the 44 characters of the key start at id
        // + 8. A document without it is recorded as Envia() with an empty key.
        const qsizetype id = documento.indexOf(QLatin1String("Id=\"MDFe"));
        const QString chave = id >= 0 ? documento.mid(id + 8, 44) : QString();
        r_->chamadas << QStringLiteral("Envia(%1)").arg(chave);
        // The hook runs after the call is recorded and before its answer is taken, so it can see
        // this sending in chamadas and still change envios for it. The check is needed because
        // calling an empty std::function throws.
        if (r_->aoEnviar)
            r_->aoEnviar();
        const RespostaMDFe r = proxima(r_->envios);
        codigo = r.codigo;
        motivo = r.motivo;
        if (codigo == 100) {
            protocolo = QString::number(r_->proximoProtocolo++);
            dataHoraProtocolo = r_->dataHoraProtocolo;
            documentoProcessado = QStringLiteral("<mdfeProc>") + chave + QStringLiteral("</mdfeProc>");
            // From here on ConsultaSituacao answers 100 for this key; a sending with another code
            // leaves it unknown.
            r_->chavesConhecidas << chave;
        }
    }

    void QrCode(const QString &enderecoBase, const QString &chave, int ambiente, const QString &,
                QString &texto, int &codigo, QString &, QString &) override
    {
        r_->chamadas << QStringLiteral("QrCode(%1)").arg(chave);
        // The text comes from the arguments alone: key K in environment 2 gives the base address
        // followed by ?chMDFe=K&tpAmb=2.
        texto = enderecoBase + QStringLiteral("?chMDFe=") + chave +
                QStringLiteral("&tpAmb=") + QString::number(ambiente);
        codigo = 0;
    }

private:
    // Shared ownership keeps the script alive for a component that outlives the guard, and lets
    // queues and counters carry on from one component to the next.
    std::shared_ptr<RoteiroMDFeUtil> r_;
};

} // namespace

MDFeUtilRoteirizado::MDFeUtilRoteirizado() : roteiro_(std::make_shared<RoteiroMDFeUtil>())
{
    // The factory captures its own pointer to the script and not the guard, so it never depends on
    // the guard's address.
    std::shared_ptr<RoteiroMDFeUtil> r = roteiro_;
    instalaFabricaMDFeUtil([r] { return std::make_unique<MDFeUtilDuble>(r); });
}

MDFeUtilRoteirizado::~MDFeUtilRoteirizado()
{
    // No earlier factory is kept to be put back, so a guard nested in another does not restore the
    // outer one's script when it ends.
    instalaFabricaMDFeUtil({});
}

} // namespace tarvo::nfe::testing
